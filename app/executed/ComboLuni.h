#pragma once

#include <QString>

class QComboBox;

namespace vitralo {

class TDateGeamSQL;

// Fills a month combo with the months from the earliest date of the column
// to the server's month, keeping the chosen month when it is still there.
// False, with the combo untouched, when the table is empty.
bool ReincarcaLuni(QComboBox& combo, TDateGeamSQL& data, const QString& tabel, const QString& coloana);

} // namespace vitralo

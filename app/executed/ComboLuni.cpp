#include "app/executed/ComboLuni.h"

#include "datamodel/executed/ExecutedOrders.h"
#include "datamodel/sql/DateGeamSQL.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace vitralo {

bool ReincarcaLuni(QComboBox& combo, TDateGeamSQL& data, const QString& tabel, const QString& coloana)
{
    const QString text = combo.currentText();
    const std::optional<QDate> minim = DataMinima(data.ucVL, tabel, coloana);
    if (!minim)
        return false;
    const QSignalBlocker blocker(combo);
    combo.clear();
    combo.addItems(LuniPanaAzi(*minim, DateTimeToQDate(data.DataDePeServer())));
    combo.setCurrentIndex(combo.findText(text));
    return true;
}

} // namespace vitralo

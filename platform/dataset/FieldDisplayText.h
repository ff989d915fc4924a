#pragma once

#include <QString>
#include <QVariant>

namespace vitralo {

// A field's value as a user reads it in a grid: dates in the program
// format's short date form (date-times with the time when not midnight), as
// the order list writes them; every other value as FieldValueText.
QString FieldDisplayText(const QVariant& value);

} // namespace vitralo

#pragma once

// TODO(merge): stand-in for the number formatting and the program's decimal
// separator of platform/numerics; replaced by those once they have landed.

#include <QChar>
#include <QString>

namespace vitralo::standin {

QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// Only the pattern "0.##": at most two decimals, halves rounded away from zero
// on the 15-digit decimal form, trailing zeros dropped.
QString FormatFloat(const QString& pattern, double value);

}  // namespace vitralo::standin

namespace vitralo {
using standin::FormatFloat;
}  // namespace vitralo

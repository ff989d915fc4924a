#include "shared/product/CodeTexts.h"

#include "platform/numerics/FloatText.h"
#include "shared/product/MessageTable.h"

namespace vitralo {

namespace {

// At least `digits` digits with leading zeros; the sign comes before them.
QString ZeroPadded(int32_t value, int digits)
{
    const int64_t wide = value;
    const QString magnitude = QString::number(wide < 0 ? -wide : wide).rightJustified(digits, QLatin1Char('0'));
    return wide < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

} // namespace

QString PaneCodeText(int32_t order, int32_t element, int32_t filling)
{
    return QLatin1Char('T') + ZeroPadded(order, 7) + ZeroPadded(element, 3) + ZeroPadded(filling, 2);
}

QString FileCodeText(int32_t order, int32_t element)
{
    return QLatin1Char('F') + ZeroPadded(order, 7) + ZeroPadded(element, 4);
}

QString PaneLabelText(int32_t position, int32_t width, int32_t height, double area, int32_t count)
{
    return ZeroPadded(position, 2) + QLatin1Char('-') + QString::number(width) + QLatin1Char('x') +
        QString::number(height) + QLatin1Char('-') + FormatFloat(QStringLiteral("0.##"), area) + MessageTable(52) +
        QLatin1Char('-') + QString::number(count) + MessageTable(53);
}

} // namespace vitralo

// TODO(merge): stand-in, see the header.
#include "shared/product/FormatFloatStandIn.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace vitralo::standin {

namespace {

QChar& Separator()
{
    static QChar separator = QLocale::system().decimalPoint().at(0);
    return separator;
}

}  // namespace

QChar DecimalSeparator() { return Separator(); }
void SetDecimalSeparator(QChar separator) { Separator() = separator; }

QString FormatFloat(const QString& pattern, double value)
{
    if (pattern != QLatin1String("0.##"))
        throw std::invalid_argument("FormatFloat stand-in knows only the pattern 0.##");
    if (!std::isfinite(value))
        return value != value ? QStringLiteral("NAN") : value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // 15 significant digits in fixed form, then decimal rounding half up.
    const double fifteen = QString::number(std::fabs(value), 'g', 15).toDouble();
    const QString text = QString::number(fifteen, 'f', 15);
    const int point = text.indexOf(QLatin1Char('.'));
    QString whole = text.left(point);
    QString decimals = text.mid(point + 1);
    const bool roundUp = decimals.at(2) >= QLatin1Char('5');
    decimals.truncate(2);
    qlonglong scaled = (whole + decimals).toLongLong();
    if (roundUp)
        ++scaled;
    QString digits = QString::number(scaled).rightJustified(3, QLatin1Char('0'));
    whole = digits.left(digits.size() - 2);
    decimals = digits.right(2);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    QString result = whole;
    if (!decimals.isEmpty())
        result += DecimalSeparator() + decimals;
    if (value < 0 && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    return result;
}

}  // namespace vitralo::standin

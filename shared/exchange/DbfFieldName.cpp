#include "shared/exchange/DbfFieldName.h"

namespace vitralo {

namespace {

bool IsDbfNameChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

} // namespace

QString DbfFieldName(const QString& fieldName)
{
    const QString cut = fieldName.left(DbfFieldNameLength);
    QString name;
    name.reserve(cut.size());
    for (const QChar c : cut) {
        // "Ă" decomposes into "A" and a combining mark; the mark is dropped.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = decomposed.isEmpty() ? c : decomposed.at(0);
        name += IsDbfNameChar(base) ? base : QLatin1Char('_');
    }
    return name;
}

} // namespace vitralo

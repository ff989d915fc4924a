#include "platform/ui/DialogFilter.h"

#include <QRegularExpression>
#include <QStringList>

namespace vitralo {

namespace {

// The description without a trailing "(masks)" that names the same masks,
// so that the dialog does not show them twice; any other description whole.
QString DescriptionWithoutMasks(const QString& description, const QStringList& masks)
{
    static const QRegularExpression trailing(QStringLiteral("^(.*\\S)\\s*\\(([^()]*)\\)$"));
    const QRegularExpressionMatch match = trailing.match(description);
    if (!match.hasMatch())
        return description;
    QStringList named;
    for (const QString& mask :
        match.captured(2).split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
        named.append(mask == QStringLiteral("*.*") ? QStringLiteral("*") : mask);
    QStringList wanted = masks;
    named.sort(Qt::CaseInsensitive);
    wanted.sort(Qt::CaseInsensitive);
    return named.join(u' ').compare(wanted.join(u' '), Qt::CaseInsensitive) == 0 ? match.captured(1) : description;
}

} // namespace

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        for (const QString& mask : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = mask.trimmed();
            masks.append(trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
        }
        entries.append(
            QStringLiteral("%1 (%2)").arg(DescriptionWithoutMasks(parts.at(i).trimmed(), masks), masks.join(u' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace vitralo

#include "platform/ui/DialogFilter.h"

#include <QStringList>

namespace vitralo {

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
        entries.append(QStringLiteral("%1 (%2)").arg(parts.at(i).trimmed(), masks.join(u' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace vitralo

#include "shared/archive/EntryNames.h"

#include "platform/errors/Exceptions.h"

#include <QRegularExpression>

namespace vitralo {

bool IsSafeEntryName(const QString& name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return false;
    if (name.contains(QChar(0)))
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString& segment : name.split(separators)) {
        if (segment == QLatin1String(".."))
            return false;
    }
    return true;
}

void RequireSafeEntryName(const QString& name)
{
    if (!IsSafeEntryName(name))
        throw EDoNotSendException(QStringLiteral("Entry name leaves the target folder: ") + name);
}

} // namespace vitralo

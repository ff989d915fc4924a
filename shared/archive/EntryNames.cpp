/*
 * Guards and builds the paths that link archive entries to disk files. The name check works on the
 * text alone and never looks at the disk.
 */
#include "shared/archive/EntryNames.h"

#include "platform/errors/Exceptions.h"

#include <QDir>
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
    // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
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

QString NormalisedSubPath(QString subPath)
{
    subPath.replace(u'/', u'\\');
    if (!subPath.endsWith(u'\\'))
        subPath += u'\\';
    // Comes after the trailing separator is added, so an empty path gains one '\' and loses it
    // again; "/a/b" ends as "a\b\".
    if (subPath.startsWith(u'\\'))
        subPath.remove(0, 1);
    return subPath;
}

QString DiskPath(const QString& folder, const QString& subPath, const QString& fileName)
{
    QString relative = subPath + fileName;
    relative.replace(u'\\', u'/');
    return folder.isEmpty() ? relative : QDir(folder).filePath(relative);
}

} // namespace vitralo

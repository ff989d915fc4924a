#pragma once

#include <QString>

namespace vitralo {

// True when a name read from an archive stays inside the folder it is extracted
// to: not absolute, no drive letter, no ".." segment ('/' and '\' both separate).
bool IsSafeEntryName(const QString& name);

// Raises EDoNotSendException naming the entry when IsSafeEntryName fails.
void RequireSafeEntryName(const QString& name);

// A sub path inside an archive: '/' becomes '\', a trailing '\' is added and
// one leading '\' removed ('' stays '').
QString NormalisedSubPath(QString subPath);

// folder + sub path + file name on disk ('\' in the sub path becomes '/').
QString DiskPath(const QString& folder, const QString& subPath, const QString& fileName);

} // namespace vitralo

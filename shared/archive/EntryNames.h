#pragma once

#include <QString>

namespace vitralo {

// True when a name read from an archive stays inside the folder it is extracted
// to: not absolute, no drive letter, no ".." segment ('/' and '\' both separate).
bool IsSafeEntryName(const QString& name);

// Raises EDoNotSendException naming the entry when IsSafeEntryName fails.
void RequireSafeEntryName(const QString& name);

} // namespace vitralo

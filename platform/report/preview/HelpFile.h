#pragma once
// Context help: the program's own HTML help, installed in "help" beside the
// program, opened in the desktop's browser at the topic of the context.
#include <QString>

namespace vitralo {

// The help file: applicationDirPath() + "/help/index.html".
QString HelpFileName();
// Opens the help at "#context-N"; nothing when the help file is missing.
void ShowHelpContext(int context);

} // namespace vitralo

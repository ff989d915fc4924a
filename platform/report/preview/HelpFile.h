#pragma once
// Context help: the program's own HTML help, installed in "help" beside the
// program, opened in the desktop's browser at the topic of the context.
#include <QString>

namespace vitralo {

// The help file: applicationDirPath() + "/help/index.html".
QString HelpFileName();
// The help file's address at the topic of the context: "file://…#context-N".
QString HelpAddress(int context);
// Opens the help at "#context-N"; nothing when the help file is missing.
void ShowHelpContext(int context);

} // namespace vitralo

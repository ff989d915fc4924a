#pragma once

#include <QString>

namespace vitralo {

class IShell;
class IUserPrompt;

// Opens a report's template in the desktop's editor. When no program opens it
// the user is told so, with the template's name, and without a template (no
// report shown yet) that there is nothing to edit: otherwise the command would
// seem to do nothing. The desktop's launcher may fail after this returns: the
// prompt must then still be there, as the program's own prompts are.
void EditTemplate(IShell& shell, IUserPrompt& prompt, const QString& file);

} // namespace vitralo

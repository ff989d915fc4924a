#pragma once

#include <QString>

namespace vitralo {

class IShell;
class IUserPrompt;

// Opens a report's template in the desktop's editor. When no program opens it
// the user is told so, with the template's name: otherwise the command would
// seem to do nothing.
void EditTemplate(IShell& shell, IUserPrompt& prompt, const QString& file);

} // namespace vitralo

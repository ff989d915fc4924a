#pragma once

#include "platform/ui/UserPrompt.h"

namespace vitralo {

// Makes the Qt dialogs the process's prompt. Window programs call it once
// their application object exists; the layers below widgets only know the
// prompt interface.
void UseDialogPrompts();

} // namespace vitralo

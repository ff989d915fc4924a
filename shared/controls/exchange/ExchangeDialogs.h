#pragma once

#include "shared/exchange/ExchangeChoosers.h"

namespace vitralo {

// Makes the column-chooser dialogs the process's exchange choosers; window
// programs call it once their application object exists.
void UseExchangeDialogs();

} // namespace vitralo

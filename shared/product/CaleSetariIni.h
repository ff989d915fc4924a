#pragma once

#include <QString>

namespace vitralo {

// Full path of the settings ini; empty until the settings window sets it.
extern QString CaleSetariIni;

} // namespace vitralo

#pragma once

#include "platform/crash/CrashReport.h"

#include <QString>

namespace vitralo {

// The box that tells the user of a crash report: the error's message, where
// the report was kept, and the whole report under "Show Details". Modal.
void ShowCrashDialog(const TCrashReport& report, const QString& reportText, const QString& reportFile);

} // namespace vitralo

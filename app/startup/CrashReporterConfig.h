#pragma once

#include "platform/crash/CrashReporter.h"

#include <QString>

namespace vitralo {

// Vitralo's crash reporting: reports appended to "CrashReports.txt" in the
// data root, sent to the address of key "Address" in section "CrashReports"
// of the program ini "Vitralo.ini" there (missing or empty: not sent), with
// the program's full version. An ini that cannot be read sends nothing
// rather than stopping the start.
TCrashReporterConfig VitraloCrashReporterConfig(const QString& dataRoot);

} // namespace vitralo

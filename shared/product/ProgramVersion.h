#pragma once

#include <QString>

#include <cstdint>

namespace vitralo {

// The running program's version, fixed at build time from the project version.
struct TProgramVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t release = 0;
    int32_t build = 0;
};

// Filled once, on first use; all four stay 0 when no version was built in.
const TProgramVersion& ProgramVersion();

// "major.minor.release"; the build number is never shown.
QString ProgramVersionText(const TProgramVersion& version);
QString ProgramVersionText();

}  // namespace vitralo

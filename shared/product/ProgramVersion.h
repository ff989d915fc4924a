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

// The version built into this program; all four 0 when none was built in.
TProgramVersion ReadProgramVersion();

// The running program's version, read once by ReadProgramVersion on first use.
const TProgramVersion& ProgramVersion();

// "major.minor.release"; the build number is never shown.
QString ProgramVersionText(const TProgramVersion& version);
QString ProgramVersionText();

} // namespace vitralo

#include "shared/product/ProgramVersion.h"

namespace vitralo {

TProgramVersion ReadProgramVersion()
{
    TProgramVersion version;
#ifdef VITRALO_VERSION_MAJOR
    version.major = VITRALO_VERSION_MAJOR;
    version.minor = VITRALO_VERSION_MINOR;
    version.release = VITRALO_VERSION_RELEASE;
    version.build = VITRALO_VERSION_BUILD;
#endif
    return version;
}

const TProgramVersion& ProgramVersion()
{
    static const TProgramVersion version = ReadProgramVersion();
    return version;
}

QString ProgramVersionText(const TProgramVersion& version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.release);
}

QString ProgramVersionText() { return ProgramVersionText(ProgramVersion()); }

} // namespace vitralo

#include "platform/process/HugePageHeap.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/auxv.h>
#include <unistd.h>

namespace vitralo {

namespace {

constexpr const char* tunablesVariable = "GLIBC_TUNABLES";
constexpr const char* hugePageTunable = "glibc.malloc.hugetlb";

// Set for the restarted program only, and removed by it at once. Its value is
// what GLIBC_TUNABLES held before the restart ("-" when it was not set), so the
// programs Vitralo starts get the user's environment back. The C library never
// touches a variable of this name, unlike GLIBC_TUNABLES, which it drops in
// secure mode: a restart counted by the tunable alone would repeat for ever.
constexpr const char* restartMarker = "VITRALO_HEAP_RESTARTED";
constexpr const char* notSet = "-";
constexpr const char* setPrefix = "=";

bool UnderOwnAllocator()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "vgpreload");
#endif
}

bool HugePagesOff()
{
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return !std::getline(setting, modes) || modes.find("[never]") != std::string::npos;
}

// A program given capabilities or the set-user-ID bit and started by another
// user: the C library ignores GLIBC_TUNABLES there, so a restart gains nothing.
bool SecureMode()
{
    return getauxval(AT_SECURE) != 0;
}

// Copied first: the text getenv gave lives in the environment being changed.
void RestoreTunables(const std::string saved)
{
    if (saved.rfind(setPrefix, 0) == 0)
        setenv(tunablesVariable, saved.substr(std::strlen(setPrefix)).c_str(), 1);
    else
        unsetenv(tunablesVariable);
    unsetenv(restartMarker);
}

} // namespace

std::string RestartWithHugePageHeap(char* argv[])
{
    const char* tunables = std::getenv(tunablesVariable);
    const std::string inEffect = tunables ? tunables : "";
    if (const char* saved = std::getenv(restartMarker)) {
        RestoreTunables(saved);
        return inEffect;
    }
    // Chosen by whoever started the program.
    if ((tunables && std::strstr(tunables, hugePageTunable)) || UnderOwnAllocator() || HugePagesOff()
        || SecureMode())
        return inEffect;
    const std::string asked = std::string(hugePageTunable) + "=1";
    setenv(restartMarker, tunables ? (setPrefix + inEffect).c_str() : notSet, 1);
    setenv(tunablesVariable, (inEffect.empty() ? asked : inEffect + ":" + asked).c_str(), 1);
    execv("/proc/self/exe", argv);
    // The program's file is gone or cannot be run again: run on as started.
    RestoreTunables(std::getenv(restartMarker));
    return inEffect;
}

} // namespace vitralo

#include "platform/process/HugePageHeap.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

namespace vitralo {

namespace {

constexpr const char* tunablesVariable = "GLIBC_TUNABLES";
constexpr const char* hugePageTunable = "glibc.malloc.hugetlb";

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

} // namespace

void RestartWithHugePageHeap(char* argv[])
{
    const char* tunables = std::getenv(tunablesVariable);
    // Set by this restart already, or chosen by whoever started the program.
    if ((tunables && std::strstr(tunables, hugePageTunable)) || UnderOwnAllocator() || HugePagesOff())
        return;
    const std::string before = tunables ? tunables : "";
    const std::string asked = std::string(hugePageTunable) + "=1";
    setenv(tunablesVariable, (before.empty() ? asked : before + ":" + asked).c_str(), 1);
    execv("/proc/self/exe", argv);
    // The program's file is gone or cannot be run again: run on as started.
    if (tunables)
        setenv(tunablesVariable, before.c_str(), 1);
    else
        unsetenv(tunablesVariable);
}

} // namespace vitralo

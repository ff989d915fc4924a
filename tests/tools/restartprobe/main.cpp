// restart_probe: starts as the programs do, then prints what it runs with.
// Each start prints "start" before anything else, so a restart shows as a
// second line and a restart loop as an endless stream. Then, one per line:
//   tunables=<GLIBC_TUNABLES now, or "(unset)">
//   marker=<the restart's marker now, or "(unset)">
//   in-effect=<the tunables the heap runs by, as the start returned them>
#include "platform/process/HugePageHeap.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char* ValueOrUnset(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

} // namespace

int main(int, char* argv[])
{
    // Unbuffered: a buffered line would be lost at the restart's exec.
    static const char startLine[] = "start\n";
    if (write(STDOUT_FILENO, startLine, sizeof startLine - 1) < 0)
        return 1;
    const std::string inEffect = vitralo::RestartWithHugePageHeap(argv);
    std::printf("tunables=%s\nmarker=%s\nin-effect=%s\n", ValueOrUnset("GLIBC_TUNABLES"),
        ValueOrUnset("VITRALO_HEAP_RESTARTED"), inEffect.c_str());
    return 0;
}

#include "platform/process/ProcessStart.h"

#include "platform/clock/LocalTimeZone.h"
#include "platform/process/HugePageHeap.h"

namespace vitralo {

std::string PrepareProcess(char* argv[])
{
    std::string tunables = RestartWithHugePageHeap(argv);
    PinLocalTimeZone();
    return tunables;
}

} // namespace vitralo

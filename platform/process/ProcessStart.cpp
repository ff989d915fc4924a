#include "platform/process/ProcessStart.h"

#include "platform/clock/LocalTimeZone.h"
#include "platform/process/HugePageHeap.h"

namespace vitralo {

void PrepareProcess(char* argv[])
{
    RestartWithHugePageHeap(argv);
    PinLocalTimeZone();
}

} // namespace vitralo

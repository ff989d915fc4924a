#include "platform/clock/Clock.h"

#include "platform/service/ReplaceableService.h"

#include <chrono>
#include <thread>

namespace vitralo {

void TSystemClock::Sleep(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t TSystemClock::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

TReplaceableService<IClock, TSystemClock> clockService;

} // namespace

IClock& CurrentClock() { return clockService.Current(); }

IClock* SetCurrentClock(IClock* clock) { return clockService.Install(clock); }

} // namespace vitralo

#include "platform/clock/Clock.h"

#include <chrono>
#include <thread>

namespace vitralo {

namespace {

IClock* installed = nullptr;

}  // namespace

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

IClock& CurrentClock()
{
    static TSystemClock system;
    return installed != nullptr ? *installed : system;
}

IClock* SetCurrentClock(IClock* clock)
{
    IClock* previous = installed;
    installed = clock;
    return previous;
}

}  // namespace vitralo

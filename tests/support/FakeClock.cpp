#include "tests/support/FakeClock.h"

#include <numeric>

namespace vitralo {

FakeClock::FakeClock() : FPrevious(SetCurrentClock(this)) { }

FakeClock::~FakeClock() { SetCurrentClock(FPrevious); }

void FakeClock::Sleep(int milliseconds)
{
    FSleeps.push_back(milliseconds);
    FNow += milliseconds;
    if (OnSleep)
        OnSleep(static_cast<int>(FSleeps.size()));
}

int64_t FakeClock::TotalSleptMs() const { return std::accumulate(FSleeps.begin(), FSleeps.end(), int64_t {0}); }

} // namespace vitralo

#include "tests/support/FakeClock.h"

#include <numeric>

namespace vitralo {

FakeClock::FakeClock() : previous_(SetCurrentClock(this)) { }

FakeClock::~FakeClock() { SetCurrentClock(previous_); }

void FakeClock::Sleep(int milliseconds)
{
    sleeps_.push_back(milliseconds);
    now_ += milliseconds;
    if (OnSleep)
        OnSleep(static_cast<int>(sleeps_.size()));
}

int64_t FakeClock::TotalSleptMs() const { return std::accumulate(sleeps_.begin(), sleeps_.end(), int64_t {0}); }

} // namespace vitralo

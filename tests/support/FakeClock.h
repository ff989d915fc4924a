#pragma once

#include "platform/clock/Clock.h"

#include <functional>
#include <vector>

namespace vitralo {

// A clock whose pauses return at once: each Sleep is recorded and moves the
// time on. Made, it becomes the current clock; destroyed, it puts the previous
// one back.
class FakeClock : public IClock {
public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Sleep(int milliseconds) override;
    int64_t NowMs() const override { return FNow; }

    // Every pause asked for, in order.
    const std::vector<int>& Sleeps() const { return FSleeps; }
    int64_t TotalSleptMs() const;
    void Advance(int64_t milliseconds) { FNow += milliseconds; }

    // The wall-clock time Now and Date give; the machine's own until set.
    QDateTime CurrentDateTime() const override { return FWallClock.isValid() ? FWallClock : IClock::CurrentDateTime(); }
    void SetCurrentDateTime(const QDateTime& value) { FWallClock = value; }

    // Called after each pause with the number of pauses so far, e.g. to
    // release a file after the third attempt.
    std::function<void(int)> OnSleep;

private:
    int64_t FNow = 1'000'000;
    QDateTime FWallClock;
    std::vector<int> FSleeps;
    IClock* FPrevious = nullptr;
};

} // namespace vitralo

#pragma once
// A stopwatch on the monotonic clock: Start resumes without zeroing, Stop
// keeps the elapsed time, Reset zeroes it.

#include <chrono>
#include <cstdint>

namespace vitralo {

class TStopwatch {
public:
    using Ceas = std::chrono::steady_clock;

    void Start()
    {
        if (!FRuleaza) {
            FPornit = Ceas::now();
            FRuleaza = true;
        }
    }
    void Stop()
    {
        if (FRuleaza) {
            FAcumulat += Ceas::now() - FPornit;
            FRuleaza = false;
        }
    }
    void Reset()
    {
        FAcumulat = Ceas::duration::zero();
        FRuleaza = false;
    }
    bool IsRunning() const { return FRuleaza; }
    std::int64_t ElapsedMilliseconds() const
    {
        auto total = FAcumulat;
        if (FRuleaza)
            total += Ceas::now() - FPornit;
        return std::chrono::duration_cast<std::chrono::milliseconds>(total).count();
    }

private:
    Ceas::time_point FPornit {};
    Ceas::duration FAcumulat = Ceas::duration::zero();
    bool FRuleaza = false;
};

} // namespace vitralo

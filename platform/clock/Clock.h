#pragma once

#include <QDateTime>

#include <cstdint>

namespace vitralo {

// Where retry loops take their pauses and their time from, so that tests can
// count the attempts without waiting for them.
class IClock {
public:
    virtual ~IClock() = default;
    // Blocks the calling thread; no events are processed meanwhile.
    virtual void Sleep(int milliseconds) = 0;
    // Milliseconds on a monotonic clock from an arbitrary start.
    virtual int64_t NowMs() const = 0;
    // The wall-clock date and time in local time ("now" and "today" of the program).
    virtual QDateTime CurrentDateTime() const { return QDateTime::currentDateTime(); }
};

// The machine's own clock.
class TSystemClock : public IClock {
public:
    void Sleep(int milliseconds) override;
    int64_t NowMs() const override;
};

// The process-wide clock the retry loops and Now/Date use; the system clock unless a test
// put another in place.
IClock& CurrentClock();
// Installs a clock (nullptr: the system clock again) and returns the one that
// was current before. The caller keeps ownership.
IClock* SetCurrentClock(IClock* clock);

} // namespace vitralo

#pragma once

#include "platform/crash/StackTrace.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vitralo {

// Reports a user interface that has not answered for `limit`. A timer of the
// thread that makes the watchdog (the user-interface thread) marks every
// pass through an event loop; a thread of the watchdog's own looks at the
// last mark. A modal dialog or a long task that processes events runs an
// event loop of its own, where the timer fires too, so only a thread that
// really stops answering is reported. The watchdog starts watching at the
// first mark, so the work before the first event loop is not a freeze.
// Each freeze is reported once, when it passes the limit; the next one is
// reported again.
class TFreezeWatchdog {
public:
    // Called on the watchdog's thread with how long the window has not
    // answered and where the user-interface thread is stuck.
    using TOnFreeze = std::function<void(std::chrono::milliseconds silence, const TStackFrames& stack)>;

    TFreezeWatchdog(std::chrono::milliseconds limit, TOnFreeze onFreeze);
    ~TFreezeWatchdog();
    TFreezeWatchdog(const TFreezeWatchdog&) = delete;
    TFreezeWatchdog& operator=(const TFreezeWatchdog&) = delete;

private:
    void Watch();
    static qint64 Now();

    std::chrono::milliseconds FLimit;
    std::chrono::milliseconds FInterval;
    TOnFreeze FOnFreeze;
    pthread_t FWatched;
    QTimer FMark;
    std::atomic<qint64> FLastMark {0}; // steady-clock milliseconds; 0: no mark yet
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStopping = false;
    std::thread FThread;
};

} // namespace vitralo

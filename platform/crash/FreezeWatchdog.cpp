#include "platform/crash/FreezeWatchdog.h"

#include <algorithm>

namespace vitralo {

namespace {

using std::chrono::milliseconds;

// Marks and looks often enough to see a freeze soon after the limit, rarely
// enough to cost nothing: a tenth of the limit, between 10 ms and 1 s.
milliseconds IntervalFor(milliseconds limit) { return std::clamp(limit / 10, milliseconds(10), milliseconds(1000)); }

} // namespace

TFreezeWatchdog::TFreezeWatchdog(milliseconds limit, TOnFreeze onFreeze)
    : FLimit(limit), FInterval(IntervalFor(limit)), FOnFreeze(std::move(onFreeze)), FWatched(pthread_self())
{
    FMark.setInterval(FInterval);
    QObject::connect(&FMark, &QTimer::timeout, [this] { FLastMark.store(Now()); });
    FMark.start();
    FThread = std::thread([this] { Watch(); });
}

TFreezeWatchdog::~TFreezeWatchdog()
{
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    FThread.join();
}

qint64 TFreezeWatchdog::Now()
{
    // The steady clock stands still while the machine sleeps: a suspend is no
    // freeze. Never 0, which means "no mark yet".
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() + 1;
}

void TFreezeWatchdog::Watch()
{
    bool reported = false;
    std::unique_lock lock(FMutex);
    while (!FWake.wait_for(lock, FInterval, [this] { return FStopping; })) {
        const qint64 lastMark = FLastMark.load();
        if (lastMark == 0)
            continue;
        const milliseconds silence(Now() - lastMark);
        if (silence < FLimit) {
            reported = false;
        } else if (!reported) {
            reported = true;
            lock.unlock();
            FOnFreeze(silence, StackOfThread(FWatched, std::chrono::milliseconds(500)));
            lock.lock();
        }
    }
}

} // namespace vitralo

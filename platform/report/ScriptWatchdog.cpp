#include "platform/report/ScriptWatchdog.h"

namespace vitralo {

TScriptWatchdog::TScriptWatchdog(QJSEngine& engine) : FEngine(engine), FThread([this] { Watch(); }) { }

TScriptWatchdog::~TScriptWatchdog()
{
    {
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TScriptWatchdog::SetLimit(std::chrono::milliseconds limit)
{
    {
        std::lock_guard lock(FMutex);
        FLimit = limit;
    }
    FChanged.notify_all();
}

void TScriptWatchdog::Start()
{
    bool wake = false;
    {
        std::lock_guard lock(FMutex);
        FRunning = true;
        FFired = false;
        FStarted = std::chrono::steady_clock::now();
        wake = FIdle;
    }
    // A watcher already waiting for a deadline wakes then and measures from
    // this start; waking it for each of many short evaluations would cost
    // more than the evaluations.
    if (wake)
        FChanged.notify_all();
}

bool TScriptWatchdog::Finish()
{
    std::lock_guard lock(FMutex);
    FRunning = false;
    if (FFired)
        FEngine.setInterrupted(false);
    return FFired;
}

void TScriptWatchdog::Watch()
{
    std::unique_lock lock(FMutex);
    while (!FStop) {
        if (!FRunning || FFired) {
            FIdle = true;
            FChanged.wait(lock);
            FIdle = false;
            continue;
        }
        const auto deadline = FStarted + FLimit;
        if (std::chrono::steady_clock::now() >= deadline) {
            FFired = true;
            FEngine.setInterrupted(true); // safe from any thread
            continue;
        }
        FChanged.wait_until(lock, deadline);
    }
}

} // namespace vitralo

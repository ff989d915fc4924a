#pragma once
// Stops a script that runs too long: templates come from outside, and a loop
// that never ends must end the report with an error, not hang the program.
#include <QJSEngine>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vitralo {

class TScriptWatchdog {
public:
    explicit TScriptWatchdog(QJSEngine& engine);
    ~TScriptWatchdog();
    TScriptWatchdog(const TScriptWatchdog&) = delete;
    TScriptWatchdog& operator=(const TScriptWatchdog&) = delete;

    void SetLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds Limit() const { return FLimit; }

    // Marks one evaluation; true from Finish when the watchdog stopped it.
    void Start();
    bool Finish();

private:
    void Watch();

    QJSEngine& FEngine;
    std::chrono::milliseconds FLimit {10000};
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FRunning = false;
    bool FFired = false;
    bool FStop = false;
    bool FIdle = false; // the watching thread waits for a start, without a deadline
    std::chrono::steady_clock::time_point FStarted;
    std::thread FThread;
};

} // namespace vitralo

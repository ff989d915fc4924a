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
    std::chrono::milliseconds Limit() const { return m_limit; }

    // Marks one evaluation; true from Finish when the watchdog stopped it.
    void Start();
    bool Finish();

private:
    void Watch();

    QJSEngine& m_engine;
    std::chrono::milliseconds m_limit {10000};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_fired = false;
    bool m_stop = false;
    std::chrono::steady_clock::time_point m_started;
    std::thread m_thread;
};

} // namespace vitralo

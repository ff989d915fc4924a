#include "platform/report/ScriptWatchdog.h"

namespace vitralo {

TScriptWatchdog::TScriptWatchdog(QJSEngine& engine) : m_engine(engine), m_thread([this] { Watch(); }) { }

TScriptWatchdog::~TScriptWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void TScriptWatchdog::SetLimit(std::chrono::milliseconds limit)
{
    std::lock_guard lock(m_mutex);
    m_limit = limit;
}

void TScriptWatchdog::Start()
{
    {
        std::lock_guard lock(m_mutex);
        m_running = true;
        m_fired = false;
        m_started = std::chrono::steady_clock::now();
    }
    m_changed.notify_all();
}

bool TScriptWatchdog::Finish()
{
    std::lock_guard lock(m_mutex);
    m_running = false;
    if (m_fired)
        m_engine.setInterrupted(false);
    return m_fired;
}

void TScriptWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_running || m_fired) {
            m_changed.wait(lock);
            continue;
        }
        const auto deadline = m_started + m_limit;
        if (std::chrono::steady_clock::now() >= deadline) {
            m_fired = true;
            m_engine.setInterrupted(true); // safe from any thread
            continue;
        }
        m_changed.wait_until(lock, deadline);
    }
}

} // namespace vitralo

#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vitralo {

// Sends reports by HTTP POST on a thread of its own, so that neither a slow
// server nor a frozen window holds the other up. With an empty address it
// sends nothing. Destroyed, it sends what is still queued, then ends.
class TReportSender {
public:
    explicit TReportSender(const QString& address);
    ~TReportSender();
    TReportSender(const TReportSender&) = delete;
    TReportSender& operator=(const TReportSender&) = delete;

    void Send(const QByteArray& report);

private:
    void Run();

    QString FAddress;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<QByteArray> FQueue;
    bool FStopping = false;
    std::thread FThread;
};

} // namespace vitralo

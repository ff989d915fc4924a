#include "platform/crash/ReportSender.h"

#include "platform/http/HttpClient.h"

#include <QDebug>

namespace vitralo {

namespace {

// A report is small: a server that does not answer soon is not waited for
// long, also when the program ends with a report still queued.
constexpr THttpTimeouts SendTimeouts {.connectSeconds = 5, .lowSpeedSeconds = 10, .lowSpeedBytesPerSecond = 1};

} // namespace

TReportSender::TReportSender(const QString& address) : FAddress(address.trimmed())
{
    if (!FAddress.isEmpty())
        FThread = std::thread([this] { Run(); });
}

TReportSender::~TReportSender()
{
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FWake.notify_all();
    if (FThread.joinable())
        FThread.join();
}

void TReportSender::Send(const QByteArray& report)
{
    if (FAddress.isEmpty())
        return;
    {
        const std::lock_guard lock(FMutex);
        FQueue.push_back(report);
    }
    FWake.notify_all();
}

void TReportSender::Run()
{
    THttpClient http(SendTimeouts);
    for (;;) {
        QByteArray report;
        {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FStopping || !FQueue.empty(); });
            if (FQueue.empty())
                return;
            report = std::move(FQueue.front());
            FQueue.pop_front();
        }
        try {
            http.Post(FAddress, report, "text/plain; charset=utf-8");
        } catch (const std::exception& error) {
            // The report stays in the file; nobody is there to be told now.
            qWarning("Crash report not sent to %s: %s", qPrintable(FAddress), error.what());
        }
    }
}

} // namespace vitralo

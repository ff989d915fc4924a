#include "platform/crash/CrashReporter.h"

#include "platform/crash/CrashDialog.h"
#include "platform/crash/StackTrace.h"
#include "platform/dataset/DataSetError.h"
#include "platform/errors/Exceptions.h"

#include <QCoreApplication>
#include <QDebug>

#include <cxxabi.h>

namespace vitralo {

namespace {

struct TErrorDescription {
    bool expected = false; // shown as a plain message, never reported
    QString errorClass;
    QString message;
    const void* object = nullptr; // the exception object, to find its throw site
};

TErrorDescription Describe(const std::exception_ptr& error)
{
    TErrorDescription description;
    try {
        std::rethrow_exception(error);
    } catch (...) {
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            description.errorClass = TypeName(*type);
        try {
            throw;
        } catch (const EDatabaseError& failure) {
            description.expected = true;
            description.message = failure.Message();
        } catch (const EDoNotSendException& failure) {
            description.expected = true;
            description.message = failure.Message();
        } catch (const std::exception& failure) {
            description.message = ExceptionMessage(failure);
            description.object = dynamic_cast<const void*>(&failure);
        } catch (...) {
            description.message = QStringLiteral("An exception that is not a std::exception.");
        }
    }
    return description;
}

} // namespace

TCrashReporter::TCrashReporter(const TCrashReporterConfig& config)
    : FConfig(config),
      FHeader(ReportHeader(config.program, config.version)),
      FLog(config.reportFile),
      FSender(config.sendAddress)
{
    if (!FConfig.showReport) {
        const QString reportFile = FConfig.reportFile;
        FConfig.showReport = [reportFile](const TCrashReport& report, const QString& reportText) {
            ShowCrashDialog(report, reportText, reportFile);
        };
    }
}

void TCrashReporter::HandleException(std::exception_ptr error)
{
    try {
        const TErrorDescription description = Describe(error);
        if (description.expected) {
            IUserPrompt& prompt = FConfig.prompt != nullptr ? *FConfig.prompt : UserPrompt();
            prompt.Ask(description.message, QString(), TMsgIcon::Error, TMsgButtons::OK);
            return;
        }
        TStackFrames frames;
        if (!ThrowSiteOf(description.object, frames))
            frames = CaptureStack(); // where it was caught: better than nothing
        Report({.kind = QStringLiteral("Unhandled exception"),
                   .errorClass = description.errorClass,
                   .message = description.message,
                   .stack = StackText(frames),
                   .time = QDateTime::currentDateTimeUtc()},
            true);
    } catch (const std::exception& failure) {
        // The handler of last resort has nobody to pass a failure on to.
        qWarning("The error handler failed: %s", failure.what());
    } catch (...) {
        qWarning("The error handler failed.");
    }
}

void TCrashReporter::ReportFreeze(std::chrono::milliseconds silence, const TStackFrames& stack)
{
    Report({.kind = QStringLiteral("User interface freeze"),
               .errorClass = {},
               .message = QStringLiteral("The user interface has not answered for %1 s.")
                              .arg(static_cast<double>(silence.count()) / 1000.0, 0, 'f', 1),
               .stack = StackText(stack),
               .time = QDateTime::currentDateTimeUtc()},
        false);
}

void TCrashReporter::Report(const TCrashReport& report, bool show)
{
    const QString text = CrashReportText(FHeader, report);
    const QByteArray bytes = text.toUtf8();
    if (!FLog.Append(bytes))
        qWarning("Crash report not written to %s", qPrintable(FLog.FileName()));
    FSender.Send(bytes);
    // An error raised while a report is shown (a timer failing again and
    // again) is kept and sent, but does not stack a second box on the first.
    if (!show || FShowing)
        return;
    FShowing = true;
    try {
        FConfig.showReport(report, text);
    } catch (...) {
        FShowing = false;
        throw;
    }
    FShowing = false;
}

TCrashReporting::TCrashReporting(const TCrashReporterConfig& config)
    : FReporter(config), FFatal(FReporter.ReportDescriptor(), FReporter.Header())
{
    FApplication = qobject_cast<TApplication*>(QCoreApplication::instance());
    if (FApplication != nullptr)
        FPreviousHandler =
            FApplication->SetErrorHandler([this](std::exception_ptr error) { FReporter.HandleException(error); });
    if (config.freezeLimit.count() > 0)
        FWatchdog = std::make_unique<TFreezeWatchdog>(
            config.freezeLimit, [this](std::chrono::milliseconds silence, const TStackFrames& stack) {
                FReporter.ReportFreeze(silence, stack);
            });
    RecordThrowSites(true);
}

TCrashReporting::~TCrashReporting()
{
    RecordThrowSites(false);
    FWatchdog.reset();
    if (FApplication != nullptr)
        FApplication->SetErrorHandler(std::move(FPreviousHandler));
}

std::unique_ptr<TCrashReporting> InstallCrashReporting(const TCrashReporterConfig& config)
{
    return std::make_unique<TCrashReporting>(config);
}

} // namespace vitralo

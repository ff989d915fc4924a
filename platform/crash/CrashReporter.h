#pragma once

#include "platform/crash/Application.h"
#include "platform/crash/CrashLog.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/FatalHandlers.h"
#include "platform/crash/FreezeWatchdog.h"
#include "platform/crash/ReportSender.h"
#include "platform/ui/UserPrompt.h"

#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace vitralo {

// Shows a crash report to the user; tests put a recorder in place of the box.
using TCrashDialog = std::function<void(const TCrashReport& report, const QString& reportText)>;

struct TCrashReporterConfig {
    QString program = QStringLiteral("Vitralo");
    QString version; // written in every report
    QString reportFile; // reports are appended to it; its folder is made when missing
    QString sendAddress; // reports are POSTed to it; empty: they are not sent
    std::chrono::milliseconds freezeLimit {30000}; // a window silent this long is reported; 0: not watched
    TCrashDialog showReport; // empty: ShowCrashDialog
    IUserPrompt* prompt = nullptr; // shows the plain messages; nullptr: the current UserPrompt()
};

// What becomes of an error that no handler dealt with. Expected errors
// (database errors, EDoNotSendException and its kind) are shown as plain
// messages; any other is reported: appended to the report file, sent, and
// shown in a box. Nothing here ends the program, and nothing throws.
class TCrashReporter {
public:
    explicit TCrashReporter(const TCrashReporterConfig& config);
    TCrashReporter(const TCrashReporter&) = delete;
    TCrashReporter& operator=(const TCrashReporter&) = delete;

    // The application's error handler. Call it inside the catch block of the
    // exception (as TApplication does), so that its type is still known.
    void HandleException(std::exception_ptr error);

    // A user interface that has not answered for `silence`, stuck at `stack`;
    // reported from any thread, never shown (the window cannot show anything).
    void ReportFreeze(std::chrono::milliseconds silence, const TStackFrames& stack);

    // Appends the report, sends it, and shows it when `show` is set and no
    // other report is being shown already.
    void Report(const TCrashReport& report, bool show);

    const QString& Header() const { return FHeader; }
    int ReportDescriptor() const { return FLog.Descriptor(); }

private:
    TCrashReporterConfig FConfig;
    QString FHeader;
    TCrashLog FLog;
    TReportSender FSender;
    bool FShowing = false;
};

// Crash reporting for the whole process, from its installation to its
// destruction: the application's error handler on TApplication (when the
// application object is one), the reports of std::terminate and fatal
// signals, the freeze watchdog on the calling (user-interface) thread, and
// the recording of throw sites for the stacks. One at a time.
class TCrashReporting {
public:
    explicit TCrashReporting(const TCrashReporterConfig& config);
    ~TCrashReporting();
    TCrashReporting(const TCrashReporting&) = delete;
    TCrashReporting& operator=(const TCrashReporting&) = delete;

    TCrashReporter& Reporter() { return FReporter; }

private:
    TCrashReporter FReporter;
    TFatalHandlers FFatal;
    std::unique_ptr<TFreezeWatchdog> FWatchdog;
    TApplication* FApplication = nullptr;
    TApplication::TErrorHandler FPreviousHandler;
};

// Starts crash reporting; main() calls it once the application object (a
// TApplication) exists and keeps the result until the event loop has ended:
//
//     vitralo::TApplication application(argc, argv);
//     const auto crashReporting = vitralo::InstallCrashReporting(config);
//
std::unique_ptr<TCrashReporting> InstallCrashReporting(const TCrashReporterConfig& config);

} // namespace vitralo

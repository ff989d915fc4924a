// crash_probe: fails on purpose, for the crash reporter's tests.
// Usage: crash_probe MODE REPORT_FILE [ADDRESS]
//   exception  an event handler throws a std::runtime_error
//   database   an event handler throws a database error
//   segv, abort, fpe, terminate
//              the program ends by that fatal signal or by std::terminate
// The crash box and the plain messages are printed on stdout ("DIALOG: ",
// "MESSAGE: "); "GOES ON" is printed when the event loop went on after a
// handled error.
#include "platform/crash/Application.h"
#include "platform/crash/CrashReporter.h"
#include "platform/dataset/DataSetError.h"
#include "platform/ui/UnansweredInputs.h"

#include <QTimer>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <sys/mman.h>

using namespace vitralo;

namespace {

// Prints what the program would show.
class TPrintingPrompt : public TUnansweredInputs {
public:
    TMsgResult Ask(const QString& text, const QString&, TMsgIcon, TMsgButtons) override
    {
        std::printf("MESSAGE: %s\n", qPrintable(text));
        return TMsgResult::OK;
    }
};

} // namespace

// Not inlined and not in an unnamed namespace, so that the report's stack
// names them: a stack names the functions the program exports.
[[gnu::noinline]] void FailInHandler(const QString& mode)
{
    if (mode == "exception")
        throw std::runtime_error("Probe failure in an event handler");
    if (mode == "database")
        throw EDatabaseError(QStringLiteral("Field 'Cod' must have a value"));
}

[[gnu::noinline]] void FailFatally(const QString& mode)
{
    if (mode == "segv") {
        // A real fault: a write to a page that allows none.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "fpe") {
        std::raise(SIGFPE);
    } else if (mode == "terminate") {
        [&]() noexcept { FailInHandler(QStringLiteral("exception")); }();
    }
}

int main(int argc, char* argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: crash_probe MODE REPORT_FILE [ADDRESS]\n");
        return 2;
    }
    const QString mode = arguments[1];
    TPrintingPrompt prompt;
    TCrashReporterConfig config;
    config.version = QStringLiteral("9.8.7.6");
    config.reportFile = arguments[2];
    config.sendAddress = arguments.value(3);
    config.freezeLimit = std::chrono::milliseconds(0);
    config.prompt = &prompt;
    config.showReport = [](const TCrashReport& report, const QString&) {
        std::printf("DIALOG: %s\n", qPrintable(report.message));
    };
    const auto crashReporting = InstallCrashReporting(config);

    QTimer::singleShot(0, [&] {
        FailInHandler(mode);
        FailFatally(mode);
    });
    QTimer::singleShot(50, [&] {
        std::printf("GOES ON\n");
        application.quit();
    });
    const int result = application.exec();
    std::fflush(stdout);
    return result;
}

// The crash reporter in a real program: crash_probe fails on purpose inside
// its event loop or fatally, and leaves its report file behind.
#include "support/LocalHttpServer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TProbeRun {
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QString output; // stdout
    QString report; // the report file, empty when there is none
};

TProbeRun RunProbe(const QString& mode, const QString& address = {})
{
    QTemporaryDir folder;
    const QString reportFile = folder.filePath("sub/CrashReports.txt");
    QProcess probe;
    QStringList arguments {mode, reportFile};
    if (!address.isEmpty())
        arguments << address;
    probe.start(VITRALO_BINARY_DIR "/bin/crash_probe", arguments);
    EXPECT_TRUE(probe.waitForFinished(30000)) << qPrintable(mode);
    TProbeRun run;
    run.exitStatus = probe.exitStatus();
    run.exitCode = probe.exitCode();
    run.output = QString::fromUtf8(probe.readAllStandardOutput());
    QFile file(reportFile);
    if (file.open(QIODevice::ReadOnly))
        run.report = QString::fromUtf8(file.readAll());
    return run;
}

} // namespace

TEST(CrashProbe, AnExceptionFromAnEventHandlerIsReportedShownAndTheProgramGoesOn)
{
    const TProbeRun run = RunProbe("exception");
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "DIALOG: Probe failure in an event handler\nGOES ON\n");
    EXPECT_TRUE(run.report.startsWith("==== Crash report ====\nProgram: Vitralo 9.8.7.6\nTime: "))
        << qPrintable(run.report);
    EXPECT_TRUE(run.report.contains("\nKind: Unhandled exception\nClass: std::runtime_error\n"
                                    "Message: Probe failure in an event handler\nStack:\n#0 "));
    // The stack is where the exception was thrown, not where it was caught.
    EXPECT_TRUE(run.report.contains("FailInHandler")) << qPrintable(run.report);
}

TEST(CrashProbe, ReportsArePostedToTheAddressAndToNoneWhenItIsEmpty)
{
    TLocalHttpServer server;
    server.Serve("/reports", "thanks");
    const TProbeRun sent = RunProbe("exception", server.Address("/reports"));
    EXPECT_EQ(sent.exitCode, 0);
    ASSERT_EQ(server.Requests(), QStringList {"POST /reports"});
    EXPECT_EQ(QString::fromUtf8(server.PostedBodies().value(0)), sent.report);

    RunProbe("exception");
    EXPECT_EQ(server.Requests().size(), 1);

    // A server that is not there loses nothing but the sending.
    const TProbeRun refused = RunProbe("exception", QString("http://127.0.0.1:%1/reports").arg(UnusedPort()));
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_TRUE(refused.output.endsWith("GOES ON\n"));
    EXPECT_TRUE(refused.report.contains("Message: Probe failure in an event handler"));
}

TEST(CrashProbe, ADatabaseErrorIsAPlainMessageAndNoReport)
{
    TLocalHttpServer server;
    server.Serve("/reports", "thanks");
    const TProbeRun run = RunProbe("database", server.Address("/reports"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "MESSAGE: Field 'Cod' must have a value\nGOES ON\n");
    EXPECT_EQ(run.report, "");
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST(CrashProbe, FatalSignalsAndTerminateWriteTheReportBeforeTheEnd)
{
    struct TCase {
        const char* mode;
        const char* lines; // what follows the time line
    };
    const TCase cases[] = {
        {"segv", "Kind: Fatal signal SIGSEGV\nMessage: Invalid memory access.\nStack:\n"},
        {"abort", "Kind: Fatal signal SIGABRT\nMessage: The program was aborted.\nStack:\n"},
        {"fpe", "Kind: Fatal signal SIGFPE\nMessage: Arithmetic fault.\nStack:\n"},
        {"terminate",
            "Kind: Terminate\nClass: std::runtime_error\nMessage: Probe failure in an event handler\nStack:\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.mode);
        const TProbeRun run = RunProbe(c.mode);
        EXPECT_EQ(run.exitStatus, QProcess::CrashExit);
        EXPECT_FALSE(run.output.contains("GOES ON"));
        EXPECT_TRUE(run.report.startsWith("==== Crash report ====\nProgram: Vitralo 9.8.7.6\nTime: "))
            << qPrintable(run.report);
        EXPECT_TRUE(run.report.contains(QString(" UTC\n") + c.lines)) << qPrintable(run.report);
        // One report, with the stack of the failing function.
        EXPECT_EQ(run.report.count("==== Crash report ===="), 1);
        EXPECT_TRUE(run.report.section("Stack:\n", 1).contains("FailFatally"));
    }
}

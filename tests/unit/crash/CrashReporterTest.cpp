#include "platform/crash/CrashReporter.h"

#include "app/startup/CrashReporterConfig.h"
#include "platform/dataset/DataSetError.h"
#include "platform/errors/Exceptions.h"
#include "platform/report/ReportError.h"
#include "platform/sqldataset/SqlError.h"
#include "shared/product/ProgramVersion.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

QString ReadText(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A reporter on a temporary report file, its boxes recorded.
struct TReporterFixture {
    QTemporaryDir folder;
    ScriptedUserPrompt prompt;
    std::vector<TCrashReport> shown;
    TCrashReporterConfig config;

    explicit TReporterFixture(const QString& address = {})
    {
        config.version = "5.0.1.1";
        config.reportFile = folder.filePath("CrashReports.txt");
        config.sendAddress = address;
        config.prompt = &prompt;
        config.showReport = [this](const TCrashReport& report, const QString&) { shown.push_back(report); };
    }
    QString Report() const { return ReadText(config.reportFile); }
};

// What the application's error handler does with `thrown`, thrown as it is.
template <class TThrow> void HandleThrown(TCrashReporter& reporter, const TThrow& thrown)
{
    try {
        throw thrown;
    } catch (...) {
        reporter.HandleException(std::current_exception());
    }
}

} // namespace

TEST(CrashReporter, ExpectedErrorsArePlainMessagesAndOthersAreReported)
{
    struct TCase {
        const char* name;
        std::function<void(TCrashReporter&)> raise;
        QString message;
        QString reportedClass; // empty: a plain message
    };
    const std::vector<TCase> cases = {
        {"database", [](auto& r) { HandleThrown(r, EDatabaseError("Field 'Cod' must have a value")); },
            "Field 'Cod' must have a value", ""},
        {"key", [](auto& r) { HandleThrown(r, EKeyViolation()); }, "Key violation.", ""},
        {"server", [](auto& r) { HandleThrown(r, ESqlError("no such table: Comenzi", "1", TSqlFailure::Other)); },
            "no such table: Comenzi", ""},
        {"expected", [](auto& r) { HandleThrown(r, EDoNotSendException("Arhiva defecta.")); }, "Arhiva defecta.", ""},
        {"expected kind", [](auto& r) { HandleThrown(r, EReportError("Șablon lipsă")); }, "Șablon lipsă", ""},
        {"system", [](auto& r) { HandleThrown(r, Exception("Împărțire la zero")); }, "Împărțire la zero",
            "vitralo::Exception"},
        {"standard", [](auto& r) { HandleThrown(r, std::out_of_range("vector::at")); }, "vector::at",
            "std::out_of_range"},
        {"not standard", [](auto& r) { HandleThrown(r, 42); }, "An exception that is not a std::exception.", "int"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TReporterFixture fixture;
        TCrashReporter reporter(fixture.config);
        if (c.reportedClass.isEmpty())
            fixture.prompt.Answer(TMsgResult::OK);
        c.raise(reporter);
        if (c.reportedClass.isEmpty()) {
            ASSERT_EQ(fixture.prompt.Calls().size(), 1u);
            EXPECT_EQ(fixture.prompt.Calls()[0].text, c.message);
            EXPECT_EQ(fixture.prompt.Calls()[0].icon, TMsgIcon::Error);
            EXPECT_TRUE(fixture.shown.empty());
            EXPECT_EQ(fixture.Report(), "");
        } else {
            EXPECT_TRUE(fixture.prompt.Calls().empty());
            ASSERT_EQ(fixture.shown.size(), 1u);
            EXPECT_EQ(fixture.shown[0].message, c.message);
            EXPECT_EQ(fixture.shown[0].errorClass, c.reportedClass);
            EXPECT_TRUE(fixture.Report().contains("Class: " + c.reportedClass + "\nMessage: " + c.message + "\n"))
                << qPrintable(fixture.Report());
        }
    }
}

TEST(CrashReporter, ReportsAreAppendedWholeAndOneBoxIsShownAtATime)
{
    TReporterFixture fixture;
    {
        QFile file(fixture.config.reportFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier report\n");
    }
    // A second failure while the first box is open (a timer failing again):
    // written, but no second box over the first.
    TCrashReporter* reporting = nullptr;
    QStringList boxes;
    fixture.config.showReport = [&](const TCrashReport& report, const QString&) {
        boxes << report.message;
        if (boxes.size() == 1)
            HandleThrown(*reporting, std::runtime_error("again"));
    };
    TCrashReporter reporter(fixture.config);
    reporting = &reporter;
    HandleThrown(reporter, std::runtime_error("first\r\nsecond line"));
    EXPECT_EQ(boxes, QStringList {"first\r\nsecond line"});
    HandleThrown(reporter, std::runtime_error("later"));
    EXPECT_EQ(boxes.size(), 2);

    const QString text = fixture.Report();
    EXPECT_TRUE(text.startsWith("earlier report\n==== Crash report ====\nProgram: Vitralo 5.0.1.1\n"));
    EXPECT_EQ(text.count("==== Crash report ===="), 3);
    EXPECT_TRUE(text.contains("Message: first\n  second line\nStack:\n#0 "));
    EXPECT_TRUE(text.contains("Message: again\n"));
}

TEST(CrashReporter, AReportFileThatCannotBeWrittenStillShowsAndSends)
{
    TLocalHttpServer server;
    server.Serve("/r", "ok");
    TReporterFixture fixture(server.Address("/r"));
    QFile(fixture.folder.filePath("blocker")).open(QIODevice::WriteOnly);
    fixture.config.reportFile = fixture.folder.filePath("blocker/CrashReports.txt"); // a folder that is a file
    {
        TCrashReporter reporter(fixture.config);
        HandleThrown(reporter, std::runtime_error("nowhere to write"));
    } // the sender ends after sending what is queued
    EXPECT_EQ(fixture.shown.size(), 1u);
    ASSERT_EQ(server.PostedBodies().size(), 1);
    EXPECT_TRUE(server.PostedBodies()[0].contains("Message: nowhere to write\n"));
}

TEST(CrashReporter, VitraloReadsTheAddressFromItsIniAndWritesBesideIt)
{
    QTemporaryDir root;
    const QString dataRoot = root.path() + "/";
    TCrashReporterConfig config = VitraloCrashReporterConfig(dataRoot);
    EXPECT_EQ(config.reportFile, dataRoot + "CrashReports.txt");
    EXPECT_EQ(config.sendAddress, "");
    EXPECT_TRUE(config.version.startsWith(ProgramVersionText() + "."));
    EXPECT_EQ(config.freezeLimit, std::chrono::seconds(30));

    QFile ini(dataRoot + "Vitralo.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nStil=Fusion\n[crashreports]\naddress = https://reports.example/vitralo\n");
    ini.close();
    EXPECT_EQ(VitraloCrashReporterConfig(dataRoot).sendAddress, "https://reports.example/vitralo");
}

// The test programs run in the bare locale whatever the machine's, and so do
// the programs they start: under it the program shows dates in Romanian order
// and numbers with a point, as the tests expect.
#include "platform/numerics/ProgramFormat.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <vector>

namespace {

// Run only by the test below, in a process of its own started under a
// machine's locale (hence disabled).
TEST(BareLocale, DISABLED_ProgramStartedUnderAMachinesLocale)
{
    EXPECT_EQ(QString(vitralo::ProgramFormat().DecimalSeparator).toStdString(), ".");
    EXPECT_EQ(vitralo::ProgramFormat().ShortDateFormat.toStdString(), "dd.MM.yyyy");
    EXPECT_EQ(QLocale().toString(2.5).toStdString(), "2.5");
    // The C library's too: Qt warns when its locale is not UTF-8.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");

    QProcess child;
    child.start("env", {});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QStringList variables = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    EXPECT_TRUE(variables.contains("LC_ALL=C.UTF-8")) << "a program the test starts";
    EXPECT_TRUE(variables.filter(QRegularExpression("^(LANGUAGE|LC_(?!ALL=)\\w+)=")).isEmpty())
        << variables.join(' ').toStdString();
}

TEST(BareLocale, TestProgramsTakeNoLocaleFromTheMachine)
{
    const QList<QStringList> machines {
        {"LANG=ro_RO.UTF-8"},
        {"LANG=en_US.UTF-8"},
        {"LC_ALL=de_DE.UTF-8"},
        {"LANG=en_US.UTF-8", "LANGUAGE=en_US:en"},
        {"LANG=C.UTF-8", "LANGUAGE=de_DE", "LC_NUMERIC=ro_RO.UTF-8", "LC_TIME=en_US.UTF-8"},
    };
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const QStringList& machine : machines) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys())
            if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_"))
                environment.remove(name);
        for (const QString& variable : machine)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        auto& program = programs.emplace_back(std::make_unique<QProcess>());
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::MergedChannels);
        program->start(QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests",
                "--gtest_filter=BareLocale.DISABLED_ProgramStartedUnderAMachinesLocale"});
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        QProcess& program = *programs[i];
        const QString machine = machines[static_cast<qsizetype>(i)].join(' ');
        ASSERT_TRUE(program.waitForFinished(60000)) << machine.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << "started under " << machine.toStdString() << ":\n"
                                         << program.readAll().toStdString();
    }
}

} // namespace

// The test programs run in the bare locale whatever the machine's, and so do
// the programs they start: under it the program shows dates in Romanian order
// and numbers with a point, as the tests expect.
#include "platform/numerics/ProgramFormat.h"
#include "support/TestsInChild.h"

#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <vector>

namespace {

using vitralo::ProgramFormat;
namespace testing = vitralo::testing;

// Run only by the test below, in a process of its own started under a
// machine's locale (hence disabled).
TEST(BareLocale, DISABLED_ProgramStartedUnderAMachinesLocale)
{
    EXPECT_EQ(QString(ProgramFormat().DecimalSeparator).toStdString(), ".");
    EXPECT_EQ(ProgramFormat().ShortDateFormat.toStdString(), "dd.MM.yyyy");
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
        {"LANG=en_US.UTF-8", "LC_TIME=C.UTF-8"},
    };
    const QStringList tests {"BareLocale.DISABLED_ProgramStartedUnderAMachinesLocale"};
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const QStringList& machine : machines)
        programs.push_back(testing::StartTestsInChild(testing::EnvironmentWithLocale(machine), tests));
    for (size_t i = 0; i < programs.size(); ++i)
        EXPECT_TRUE(testing::RanAndPassed(*programs[i], tests))
            << "started under " << machines[static_cast<qsizetype>(i)].join(' ').toStdString();
}

// A child whose filter names no test exits 0 all the same: that is no pass.
TEST(BareLocale, AChildThatRanNoneOfItsTestsDidNotPass)
{
    const QStringList misspelt {"BareLocale.DISABLED_ProgramStartedUnderAMachineLocale"};
    const auto child = testing::StartTestsInChild(QProcessEnvironment::systemEnvironment(), misspelt);
    const ::testing::AssertionResult verdict = testing::RanAndPassed(*child, misspelt);
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_FALSE(verdict);
    EXPECT_THAT(verdict.message(), ::testing::HasSubstr("not run or not passed: " + misspelt.front().toStdString()));
}

} // namespace

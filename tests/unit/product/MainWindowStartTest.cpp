#include "app/mainwindow/MainForm.h"
#include "app/startup/ApplicationContext.h"
#include "shared/product/DataFolders.h"
#include "support/FakeClock.h"
#include "support/ScriptedUi.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace vitralo;

// Leaves no data folder and no program name behind for the other tests.
class MainWindowStart : public ::testing::Test {
protected:
    void TearDown() override
    {
        QDir(DataRoot5()).removeRecursively();
        NumeProgram.clear();
    }
};

TEST_F(MainWindowStart, NamesTheProgramCreatesTheReportFolderAndSetsCaptionAndSize)
{
    ASSERT_FALSE(QDir(DataRoot5()).exists());
    ScriptedUserPrompt prompt;
    ScriptedShell shell;
    FakeClock clock;
    TApplicationContext context(prompt, shell, clock);
    TMain window(context);
    EXPECT_EQ(NumeProgram, "Vitralo");
    EXPECT_TRUE(QDir(ReportsDir5()).exists());
    EXPECT_EQ(window.windowTitle(), TitluProgram());
    EXPECT_EQ(window.size(), QSize(902, 657));
}

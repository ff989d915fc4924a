/*
 * Starts the program on a data folder left halfway through a restore and checks both ways it can
 * go: the old data is put back and opened, or the start fails with one message and leaves the old
 * data where it was. SetUp builds that state on disk from a real database, and each test then
 * calls Porneste and looks at the folders and the tables.
 */
#include "app/startup/ApplicationContext.h"
#include "app/startup/ProgramVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "shared/product/DataFolders.h"
#include "support/FakeClock.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

// A start after a restore was killed in the middle of its swap: the live
// "Date" set aside, an empty one made from the archive in its place.
class StartupRecovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(DataRoot5()).removeRecursively();
        ASSERT_TRUE(FProgramFolder.isValid());
        {
            // The connection goes out of scope before its folder is renamed below.
            TDateGeamSQL data;
            ASSERT_TRUE(data.Conecteaza());
            data.ucVL.ExecSQL(QStringLiteral("INSERT INTO ComNeexec (Fisier) VALUES ('Pop')"));
        }
        ASSERT_TRUE(QDir().mkpath(Aside()));
        ASSERT_TRUE(QDir().rename(DataRoot5() + "Date", Aside() + "/Date"));
        ASSERT_TRUE(QDir().mkpath(DataRoot5() + "Date"));
        FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
    }
    void TearDown() override
    {
        // The context goes first, since its SQL connection works on a database inside the folder
        // removed next.
        FContext.reset();
        QDir(DataRoot5()).removeRecursively();
    }
    static QString Aside() { return DataRoot5() + ".inainte-de-restaurare-5a5a"; }
    TOptiuniMain Optiuni()
    {
        TOptiuniMain optiuni;
        optiuni.folderProgram = FProgramFolder.path();
        return optiuni;
    }

    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    FakeClock FClock;
    QTemporaryDir FProgramFolder;
    std::unique_ptr<TApplicationContext> FContext;
};

TEST_F(StartupRecovery, InterruptedRestoreIsUndoneBeforeTheDatabaseOpens)
{
    TProgramVitralo program(*FContext, Optiuni());
    ASSERT_TRUE(program.Porneste());
    // The one row is the order inserted by SetUp, so the old database was opened and not a new one
    // in the empty folder.
    EXPECT_EQ(FContext->Sql().ucVL.ExecScalar(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")).toInt(), 1);
    EXPECT_FALSE(QFile::exists(Aside()));
}

TEST_F(StartupRecovery, StartEndsWhenTheOldDataCannotBePutBack)
{
    // It carries the same suffix as Aside(), and a plain file at that path keeps a folder from
    // being moved there.
    QFile blocker(DataRoot5() + ".restaurare-5a5a"); // where the restored "Date" would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TProgramVitralo program(*FContext, Optiuni());
    EXPECT_FALSE(program.Porneste());
    EXPECT_EQ(program.Main(), nullptr);
    ASSERT_EQ(FPrompt.Messages().size(), 1);
    EXPECT_TRUE(FPrompt.Messages()[0].startsWith("O restaurare din arhivă a fost întreruptă"));
    EXPECT_TRUE(QFile::exists(Aside() + "/Date/vitralo.sqlite"));
    EXPECT_FALSE(QFile::exists(DataRoot5() + "Date/vitralo.sqlite")) << "the database was not opened";
}

} // namespace
} // namespace vitralo::testing

#include "app/archive/ArchiveCommands.h"
#include "app/archive/FormProgress.h"
#include "app/startup/ApplicationContext.h"
#include "shared/product/DataFolders.h"
#include "sqlite/archive/DiscDeTest.h"
#include "support/FakeClock.h"
#include "support/ScriptedUi.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

// The two archive commands over a real context on the embedded database.
class ArchiveCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(DataRoot5()).removeRecursively();
        FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
        ASSERT_TRUE(FContext->Sql().Conecteaza());
        Sql("INSERT INTO ComNeexec (Fisier) VALUES ('Pop')");
        ASSERT_TRUE(FOut.isValid());
    }
    void TearDown() override
    {
        FContext.reset();
        QDir(DataRoot5()).removeRecursively();
    }
    QVariant Sql(const char* sql) { return FContext->Sql().ucVL.ExecScalar(QString::fromUtf8(sql)); }
    QString Out(const char* name) { return QDir(FOut.path()).filePath(QString::fromUtf8(name)); }

    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    FakeClock FClock;
    std::unique_ptr<TApplicationContext> FContext;
    QTemporaryDir FOut;
};

TEST_F(ArchiveCommands, BackupThenRestoreRestartsOnceOnTheSavedData)
{
    FPrompt.AnswerFile(Out("copie"));
    Arhiveazabazadedate(*FContext, nullptr);
    ASSERT_TRUE(QFile::exists(Out("copie.VL5")));
    // The user is told where the archive went, and nothing else.
    EXPECT_EQ(FPrompt.Messages(), QStringList {"Datele au fost arhivate in:\r\n" + Out("copie.VL5")});

    Sql("INSERT INTO ComNeexec (Fisier) VALUES ('After the backup')");
    int released = 0;
    FPrompt.Answer(TMsgResult::OK).AnswerFile(Out("copie.VL5")).Answer(TMsgResult::OK);
    EXPECT_TRUE(Incarcadatedinarhiva(*FContext, nullptr, [&released] { ++released; }));
    EXPECT_EQ(released, 1);
    ASSERT_EQ(FShell.Calls().size(), 1U);
    EXPECT_EQ(FShell.Calls()[0].kind, ScriptedShell::Kind::RestartProgram);
    EXPECT_EQ(FPrompt.Messages().last(), "Programul va reporni cu noile date.");

    // The restored database is the one saved.
    FContext->Sql().ucVL.Connect();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM ComNeexec").toInt(), 1);
}

TEST_F(ArchiveCommands, BackupThatCannotBeWrittenSaysWhyAndWhichFile)
{
    ASSERT_TRUE(QDir().mkpath(Out("dosar.VL5")));
    QFile plain(Out("fisier"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        const char* what;
        QString chosen;
        QString reason;
    } cases[] = {
        {"missing folder", Out("lipsa/copie"),
            "Fisierul \"" + Out("lipsa/copie.VL5") + "\" nu poate fi creat: folderul nu exista."},
        {"a folder in the archive's place", Out("dosar.VL5"),
            "Fisierul \"" + Out("dosar.VL5") + "\" nu poate fi scris: in locul fisierului este un folder."},
        {"a file in the folder's place", Out("fisier/copie"),
            "Fisierul \"" + Out("fisier/copie.VL5") + "\" nu poate fi creat: in locul folderului este un fisier."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FPrompt.AnswerFile(c.chosen);
        Arhiveazabazadedate(*FContext, nullptr);
        ASSERT_FALSE(FPrompt.Messages().isEmpty());
        EXPECT_EQ(FPrompt.Messages().last(), "Arhiva nu poate fi creata\r\n" + c.reason);
    }
    EXPECT_EQ(QDir(FOut.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({"dosar.VL5", "fisier"}))
        << "no temporary is left behind";
    EXPECT_TRUE(QDir(Out("dosar.VL5")).isEmpty());
}

TEST_F(ArchiveCommands, DamagedArchiveChangesNothingAndDoesNotRestart)
{
    QFile text(Out("text.VL5"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an archive");
    text.close();
    FPrompt.Answer(TMsgResult::OK).AnswerFile(Out("text.VL5")).Answer(TMsgResult::OK);
    EXPECT_FALSE(Incarcadatedinarhiva(*FContext, nullptr, {}));
    EXPECT_TRUE(FShell.Calls().empty());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM ComNeexec").toInt(), 1) << "the connection stays usable";
}

TEST_F(ArchiveCommands, CancelledQuestionOrFileChoiceDoesNothing)
{
    FPrompt.Answer(TMsgResult::Cancel);
    EXPECT_FALSE(Incarcadatedinarhiva(*FContext, nullptr, {}));
    FPrompt.Answer(TMsgResult::OK).CancelInput();
    EXPECT_FALSE(Incarcadatedinarhiva(*FContext, nullptr, {}));
    EXPECT_EQ(FPrompt.Messages().size(), 2);
    EXPECT_TRUE(FShell.Calls().empty());
}

TEST_F(ArchiveCommands, RestoreThatCannotPutTheOldDataBackEndsWithoutRestart)
{
    FPrompt.AnswerFile(Out("copie"));
    Arhiveazabazadedate(*FContext, nullptr);
    Sql("INSERT INTO ComNeexec (Fisier) VALUES ('After the backup')");
    DiscDeTest disc;
    disc.EsuatDeLa = 2; // the swap fails, and so does its undo
    FPrompt.Answer(TMsgResult::OK).AnswerFile(Out("copie.VL5"));
    bool end = false;
    EXPECT_NO_THROW(end = Incarcadatedinarhiva(*FContext, nullptr, {}, disc));
    EXPECT_TRUE(end) << "this instance ends";
    EXPECT_TRUE(FShell.Calls().empty()) << "without starting another";
    EXPECT_TRUE(
        FPrompt.Messages().last().startsWith("Eroare la Dezarhivare!\r\nDatele anterioare nu au putut fi puse la loc."))
        << FPrompt.Messages().last().toStdString();
    EXPECT_FALSE(FContext->Sql().ucVL.Connected());

    // The next start puts the data back as it was before the restore.
    EXPECT_TRUE(RecupereazaRestaurareLaPornire(DataRoot5(), FPrompt));
    FContext->Sql().ucVL.Connect();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM ComNeexec").toInt(), 2);
}

TEST_F(ArchiveCommands, StartThatCannotPutTheOldDataBackEndsTouchingNothing)
{
    FContext->Sql().ucVL.Disconnect();
    // Killed with the live "Date" set aside; the folder that the restored one
    // must move into is taken by a file.
    const QString aside = DataRoot5() + ".inainte-de-restaurare-0f0f";
    ASSERT_TRUE(QDir().mkpath(aside));
    ASSERT_TRUE(QDir().rename(DataRoot5() + "Date", aside + "/Date"));
    ASSERT_TRUE(QDir().mkpath(DataRoot5() + "Date"));
    QFile blocker(DataRoot5() + ".restaurare-0f0f");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(RecupereazaRestaurareLaPornire(DataRoot5(), FPrompt));
    ASSERT_FALSE(FPrompt.Messages().isEmpty());
    EXPECT_TRUE(FPrompt.Messages().last().contains(QDir::toNativeSeparators(aside)))
        << FPrompt.Messages().last().toStdString();
    EXPECT_TRUE(QFile::exists(aside + "/Date/vitralo.sqlite"));
    EXPECT_TRUE(QFile::exists(DataRoot5() + ".restaurare-0f0f"));
}

TEST(ArchiveProgress, WindowCaptionAndBar)
{
    TFormProgress form(QStringLiteral("Arhiveaza"));
    form.AfiseazaProgres(140);
    EXPECT_EQ(form.windowTitle(), "Prelucrează");
    EXPECT_EQ(form.ProgressBar1()->value(), 100);
    form.show();
    form.AfiseazaProgres(40);
    SaveScreenshot(form.grab().toImage(), QStringLiteral("progress"));
}

} // namespace
} // namespace vitralo::testing

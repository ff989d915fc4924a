#include "app/settings/ExportaCNC.h"
#include "app/settings/SetariModel.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/ini/MemIniFile.h"
#include "shared/product/DataFolders.h"
#include "support/ScriptedUi.h"
#include "unit/export/ExportPlans.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace vitralo::testing {
namespace {

using testing::PlanMic;

// Answers from the script, after running what the test does when asked.
class PromptCuActiune : public ScriptedUserPrompt {
public:
    std::function<void()> LaIntrebare;
    TMsgResult Ask(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) override
    {
        if (LaIntrebare)
            LaIntrebare();
        return ScriptedUserPrompt::Ask(text, caption, icon, buttons);
    }
};

class ExportaCNCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(FolderComenzi()).removeRecursively();
        Setari.Citeste();
        Setari.ExportaOpti = true;
        Setari.BifeazaFormat(QStringLiteral("Bottero"), false);
        Setari.BifeazaFormat(QStringLiteral("Bavelloni CUT"), true);
        Setari.BifeazaFormat(QStringLiteral("Turomas"), true);
        Setari.SalveazaAutomatInCopie = true;
        Setari.AdresaSalvareComUtil = Copie.path();
        Opti.ListaGeamuri.push_back(PlanMic());
    }
    void TearDown() override { Opti.FreeListaGeamuri(); }

    static QString FolderComenzi() { return DataRoot5() + QStringLiteral("ComandaUtilaje/"); }
    QStringList Copiate() const { return QDir(Copie.path()).entryList(QDir::Files, QDir::Name); }
    int ContorSalvat() const
    {
        return TMemIniFile(Setari.Cai().SetariIni).ReadInteger("Optimizare", "sedtNrProgramBavelloni", -1);
    }

    QTemporaryDir Date;
    QTemporaryDir Copie;
    TSetariModel Setari {TCaiSetari {Date.filePath("Setari.ini"), Date.path() + '/', QString()}};
    TOptiGeamBaza Opti;
};

TEST_F(ExportaCNCTest, WritesEveryTickedFormatCopiesItAndSavesTheCounter)
{
    Setari.NrProgramBavelloni = 40;
    ScriptedUserPrompt prompt;
    ExportaCNC(Setari, Opti, prompt);
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(QDir(FolderComenzi()).entryList(QDir::Files, QDir::Name), QStringList({"123F4CLA.CUT", "123F4CLA.R01"}));
    EXPECT_EQ(Copiate(), QStringList({"123F4CLA.CUT", "123F4CLA.R01"}));
    EXPECT_EQ(Setari.NrProgramBavelloni, 43); // one program per sheet
    EXPECT_EQ(ContorSalvat(), 43);
}

TEST_F(ExportaCNCTest, ExportSwitchedOffWritesNothingAndSavesNothing)
{
    Setari.ExportaOpti = false;
    ScriptedUserPrompt prompt;
    ExportaCNC(Setari, Opti, prompt);
    EXPECT_FALSE(QDir(FolderComenzi()).exists());
    EXPECT_FALSE(QFile::exists(Setari.Cai().SetariIni));
}

TEST_F(ExportaCNCTest, NoCopyFolderMeansNoCopy)
{
    Setari.AdresaSalvareComUtil.clear();
    ScriptedUserPrompt prompt;
    ExportaCNC(Setari, Opti, prompt);
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(QDir(FolderComenzi()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(QDir(FolderComenzi()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ExportaCNCTest, MissingCopyFolderIsReportedOnceAndNothingIsCopied)
{
    const QString lipsa = Copie.filePath(QStringLiteral("stick"));
    Setari.AdresaSalvareComUtil = lipsa + QLatin1Char('/');
    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::OK);
    ExportaCNC(Setari, Opti, prompt);
    ASSERT_EQ(prompt.Messages().size(), 1);
    EXPECT_TRUE(prompt.Messages()[0].contains(lipsa));
    EXPECT_EQ(prompt.Calls()[0].icon, TMsgIcon::Warning);
    EXPECT_FALSE(QFileInfo::exists(lipsa));
    EXPECT_EQ(QDir(FolderComenzi()).entryList(QDir::Files, QDir::Name), QStringList({"123F4CLA.CUT", "123F4CLA.R01"}));
}

TEST_F(ExportaCNCTest, AFailedCopyAsksAndOKCopiesAgain)
{
    // A folder in the way of the copy makes it fail until the question removes it.
    const QString blocaj = Copie.filePath(QStringLiteral("123F4CLA.CUT"));
    ASSERT_TRUE(QDir().mkpath(blocaj + QStringLiteral("/x")));
    PromptCuActiune prompt;
    prompt.LaIntrebare = [&] { QDir(blocaj).removeRecursively(); };
    prompt.Answer(TMsgResult::OK);
    ExportaCNC(Setari, Opti, prompt);

    const QString scris = FolderComenzi() + QStringLiteral("123F4CLA.CUT");
    ASSERT_EQ(prompt.Messages().size(), 1);
    EXPECT_EQ(prompt.Messages()[0],
        QStringLiteral("Copierea fisierului \"") + scris + QStringLiteral("\" cu optimizarea in \"") + Copie.path() +
            QStringLiteral("/\"a esuat. Incerc din nou?"));
    EXPECT_EQ(prompt.Calls()[0].buttons, TMsgButtons::OKCancel);
    EXPECT_EQ(Copiate(), QStringList({"123F4CLA.CUT", "123F4CLA.R01"}));
}

TEST_F(ExportaCNCTest, CancelSkipsOnlyThatFile)
{
    ASSERT_TRUE(QDir().mkpath(Copie.filePath(QStringLiteral("123F4CLA.CUT/x"))));
    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::OK).Answer(TMsgResult::Cancel);
    ExportaCNC(Setari, Opti, prompt);
    EXPECT_EQ(prompt.Messages().size(), 2); // asked, retried and failed again, then given up
    EXPECT_EQ(Copiate(), QStringList({"123F4CLA.R01"}));
}

TEST_F(ExportaCNCTest, CounterIsSavedWhenTheExportFailsPartWay)
{
    TGeamOpti rau = PlanMic();
    rau.Cod = QStringLiteral("F4/X"); // no file can carry this name
    Opti.ListaGeamuri.push_back(std::move(rau));
    Setari.NrProgramBavelloni = 9998;
    ScriptedUserPrompt prompt;
    EXPECT_ANY_THROW(ExportaCNC(Setari, Opti, prompt));
    EXPECT_EQ(Setari.NrProgramBavelloni, 2); // 9998, 9999, then round to 1
    EXPECT_EQ(ContorSalvat(), 2);
}

} // namespace
} // namespace vitralo::testing

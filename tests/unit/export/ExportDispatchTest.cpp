#include "ExportPlans.h"
#include "shared/product/DataFolders.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/ini/FileErrors.h"

using namespace vitralo;
using namespace vitralo::testing;

namespace {

QString FolderComenzi() { return DataRoot5() + QStringLiteral("ComandaUtilaje/"); }

QStringList Scrise() { return QDir(FolderComenzi()).entryList(QDir::Files, QDir::Name); }

QStringList Mesaje(const TGeamOpti& geam, const char* format)
{
    ScriptedUserPrompt prompt;
    for (int i = 0; i < 20; ++i)
        prompt.Answer(TMsgResult::OK);
    QString fisiere;
    GenereazaComandaUtilaj(geam, QString::fromLatin1(format), {}, fisiere);
    return prompt.Messages();
}

class ExportDispatch : public ::testing::Test {
protected:
    void SetUp() override { QDir(FolderComenzi()).removeRecursively(); }
};

} // namespace

TEST_F(ExportDispatch, EmptyResultWritesNothingAndCreatesNoFolder)
{
    TGeamOpti gol;
    gol.Cod = QStringLiteral("F4");
    for (const QString& format : FormateDebitareCNC()) {
        QString fisiere = QStringLiteral("old");
        GenereazaComandaUtilaj(gol, format, {1, 1}, fisiere);
        EXPECT_TRUE(fisiere.isEmpty());
    }
    EXPECT_FALSE(QDir(FolderComenzi()).exists());
}

TEST_F(ExportDispatch, FormatNamesAreMatchedExactly)
{
    EXPECT_EQ(FormateDebitareCNC(),
        QStringList({"Bottero", "Picola ELCO EM19", "CMS", "Mach3", "Euromec CutterNC", "Turomas", "Bavelloni CUT",
            "DXF per geam", "DXF comasat"}));
    QString fisiere;
    GenereazaComandaUtilaj(PlanMic(), QStringLiteral("bottero"), {}, fisiere);
    GenereazaComandaUtilaj(PlanMic(), QStringLiteral("Bottero "), {}, fisiere);
    EXPECT_TRUE(fisiere.isEmpty());
    EXPECT_TRUE(Scrise().isEmpty());
}

TEST(ExportNaming, BaseNameKeepsEightCharacters)
{
    struct Caz {
        int nr;
        const char* cod;
        const char* baza;
    };
    const Caz cazuri[] = {
        {123, "F4CLAR", "123F4CLA"},
        {123, "SG", "123SG"},
        {12345678, "F4CLAR", "12345678"},
        {123456789, "X", "123456789"},
        {0, "ABCDEFGHIJ", "0ABCDEFG"},
    };
    for (const Caz& c : cazuri) {
        TGeamOpti g;
        g.NrOpti = c.nr;
        g.Cod = QString::fromLatin1(c.cod);
        EXPECT_EQ(NumeFisierOptimizare(g), c.baza);
    }
}

TEST_F(ExportDispatch, GlassCodesThatLeaveTheFolderAreRefused)
{
    const char* const coduri[] = {"../x", "a/b", "a\\b", "..", "F4:1", "F4*", "F4\tX", "A\"B"};
    for (const char* cod : coduri) {
        TGeamOpti geam = PlanMic();
        geam.Cod = QString::fromLatin1(cod);
        QString fisiere;
        EXPECT_THROW(GenereazaComandaUtilaj(geam, QStringLiteral("Bottero"), {}, fisiere), EFCreateError) << cod;
        EXPECT_THROW(GenereazaComandaUtilaj(geam, QStringLiteral("DXF comasat"), {}, fisiere), EFCreateError) << cod;
    }
    EXPECT_TRUE(Scrise().isEmpty());
    EXPECT_TRUE(QDir(DataRoot5()).entryList(QDir::Files).isEmpty());

    // Letters that only the code page lacks are written as they map, not refused.
    TGeamOpti geam = PlanMic();
    geam.Cod = QStringLiteral("ȘTĂ");
    QString fisiere;
    GenereazaComandaUtilaj(geam, QStringLiteral("Bottero"), {}, fisiere);
    EXPECT_EQ(Scrise(), QStringList {QStringLiteral("123ȘTĂ.opt")});
}

TEST_F(ExportDispatch, FilesAreWrittenAnew)
{
    QDir().mkpath(FolderComenzi());
    QFile vechi(FolderComenzi() + QStringLiteral("123F4CLA.opt"));
    ASSERT_TRUE(vechi.open(QIODevice::WriteOnly));
    vechi.write(QByteArray(10000, 'x'));
    vechi.close();
    QString fisiere;
    GenereazaComandaUtilaj(PlanMic(), QStringLiteral("Bottero"), {}, fisiere);
    EXPECT_LT(QFile(fisiere).size(), 200);
    EXPECT_TRUE(QFile(fisiere).exists());
}

TEST_F(ExportDispatch, UnwritableFolderReachesTheCaller)
{
    QDir().mkpath(DataRoot5());
    QFile blocaj(FolderComenzi().chopped(1));
    ASSERT_TRUE(blocaj.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocaj.close();
    QString fisiere;
    EXPECT_THROW(GenereazaComandaUtilaj(PlanMic(), QStringLiteral("CMS"), {}, fisiere), EFCreateError);
    QFile::remove(FolderComenzi().chopped(1));
}

TEST_F(ExportDispatch, ADiskFullingUpLeavesEveryOldProgramWhole)
{
    const QByteArray vechi = "program vechi\r\n";
    for (const QString& format : FormateDebitareCNC()) {
        SCOPED_TRACE(format.toStdString());
        QDir(FolderComenzi()).removeRecursively();
        ScriptedUserPrompt prompt;
        for (int i = 0; i < 20; ++i)
            prompt.Answer(TMsgResult::OK);
        QString fisiere;
        GenereazaComandaUtilaj(PlanMic(), format, {1, 1}, fisiere);
        const QStringList scrise = Scrise();
        ASSERT_FALSE(scrise.isEmpty());
        for (const QString& nume : scrise) {
            QFile file(FolderComenzi() + nume);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(vechi);
        }
        {
            const TFileSizeLimit limit(vechi.size());
            EXPECT_THROW(GenereazaComandaUtilaj(PlanMic(), format, {1, 1}, fisiere), EFCreateError);
        }
        EXPECT_EQ(Scrise(), scrise) << "no file half written";
        for (const QString& nume : scrise) {
            QFile file(FolderComenzi() + nume);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), vechi) << nume.toStdString();
        }
    }
}

TEST_F(ExportDispatch, TuromasReportsEveryStepTooDeep)
{
    // Six nested panes need depths up to 12: the steps at 11 and 12 are reported.
    const QStringList mesaje = Mesaje(PlanAdanc(6), "Turomas");
    EXPECT_EQ(mesaje, QStringList(2, QStringLiteral("Capat de domeniu pentru CNC Turomas!")));
    EXPECT_TRUE(Mesaje(PlanAdanc(5), "Turomas").isEmpty());
}

TEST_F(ExportDispatch, BranchesAFormatCannotHoldAreReported)
{
    // Bottero: below stage Q a horizontal first cut has no letter for what
    // stands beside the pane.
    TGeamOpti bottero;
    bottero.Cod = QStringLiteral("B");
    bottero.NrOpti = 1;
    auto langa = Nod(300, 100, {300, 100}, V, Frunza(0, 100), Frunza(300, 0));
    auto q = Nod(600, 300, {300, 100}, O, Frunza(600, 200), std::move(langa));
    auto z = Nod(800, 500, {600, 300}, O, Frunza(800, 200), std::move(q));
    auto x = Nod(1000, 1000, {800, 500}, O, Frunza(1000, 500), std::move(z));
    bottero.Opti.push_back(Coala(1000, 1000, std::move(x)));
    EXPECT_EQ(Mesaje(bottero, "Bottero"), QStringList {QStringLiteral("Capat de domeniu!")});

    // ELCO: at stage V a pane that fills the height ends its branch, also
    // what stands beyond it.
    TGeamOpti elco;
    elco.Cod = QStringLiteral("E");
    elco.NrOpti = 2;
    auto dincolo = Nod(100, 800, {100, 800}, V, Frunza(0, 800), Frunza(100, 0));
    auto v = Nod(500, 800, {400, 800}, V, std::move(dincolo), Frunza(400, 0));
    auto y = Nod(600, 900, {500, 100}, V, Frunza(100, 900), std::move(v));
    auto radacina = Nod(1000, 1000, {600, 100}, V, Frunza(400, 1000), std::move(y));
    elco.Opti.push_back(Coala(1000, 1000, std::move(radacina)));
    EXPECT_EQ(Mesaje(elco, "Picola ELCO EM19"), QStringList {QStringLiteral("Capat de domeniu!")});

    // A plan every format can hold shows nothing.
    for (const char* format : {"Bottero", "Picola ELCO EM19", "Turomas"})
        EXPECT_TRUE(Mesaje(PlanMic(), format).isEmpty()) << format;
}

TEST_F(ExportDispatch, CornerHolesOnlyWithAPositiveRadius)
{
    struct Caz {
        TSetariGauri gauri;
        int cercuri;
    };
    // The small plan has 5 + 2 + 1 panes, four holes each.
    const Caz cazuri[] = {{{20, 0}, 0}, {{20, -3}, 0}, {{20, 0.5}, 32}};
    for (const Caz& c : cazuri) {
        QString fisiere;
        GenereazaComandaUtilaj(PlanMic(), QStringLiteral("DXF per geam"), c.gauri, fisiere);
        int cercuri = 0;
        for (const QString& nume : Scrise()) {
            QFile f(FolderComenzi() + nume);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            cercuri += static_cast<int>(f.readAll().count("CIRCLE"));
        }
        EXPECT_EQ(cercuri, c.cercuri) << c.gauri.Raza;
    }
}

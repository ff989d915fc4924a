#include "app/reports/Raportare.h"
#include "app/reports/DateList.h"
#include "app/reports/Etichete.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportRenderer.h"
#include "support/CutTreeBuilder.h"
#include "support/ReportTestSupport.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

class RaportareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        const QDir shipped(QStringLiteral(VITRALO_SOURCE_DIR "/templates"));
        for (const QString& file : shipped.entryList({"*.fr3"}))
            ASSERT_TRUE(QFile::copy(shipped.filePath(file), Dir.filePath(file)));
    }

    QString Folder() const { return Dir.path() + "/"; }

    QTemporaryDir Dir;
    TOptiGeamBaza Baza;
    TOptiGeamTabele Tabele {Baza};
    TDateList dateList;
    TDateListGeamOpti dateListGeamOpti {Tabele};
    ScriptedUserPrompt Prompt;
    std::vector<TPreparedReport> Shown;
    QStringList ShownTemplates;
    TRaportare Raportare {
        dateList, dateListGeamOpti, Prompt, Folder(), Folder(), [this](TPreparedReport report, const QString& file) {
            Shown.push_back(std::move(report));
            ShownTemplates << file;
        }};
};

TEST_F(RaportareTest, LabelsArePreparedUnderTheTemplatesNameAndShown)
{
    auto panes = testing::MakeReportTable("DimNeexec",
        {"Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "NrBuc:i", "CodGeam1", "CodGeam2", "CodGeam3",
            "DenTermopan", "FormaNereg", "Sprosuri", "InCercevea", "ObsOchi", "CodUnicElement_Fereastra:i",
            "NrUmplutura:i", "IDCom:i"},
        {"1203 Pop|P1||1000|500|2|G4||G4|4-16-4|||||10|1|1"});
    auto orders = testing::MakeReportTable("ComNeexec",
        {"Fisier", "CodUnicOferta:i", "DataLivrare:d", "CodCicluProd:i", "ID:i"}, {"1203 Pop|555|2026-12-20|7|1"});
    CompleteazaEticTerm(*panes, *orders, 1, std::nullopt, dateList.cdsEticTerm);

    EXPECT_TRUE(Raportare.PrevizualizeazaRaport("EticheteTermopan"));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].name, "EticheteTermopan");
    EXPECT_EQ(ShownTemplates[0], Folder() + "EticheteTermopan.fr3");
    EXPECT_EQ(Raportare.FisierSablon(), Folder() + "EticheteTermopan.fr3");
    ASSERT_EQ(Shown[0].pages.size(), 1u);
    const auto codes = testing::FindItems(Shown[0].pages[0], "CodBare");
    ASSERT_EQ(codes.size(), 2u) << "the empty label prints no bar code";
    EXPECT_EQ(codes[0]->text, "T000055501001");
    EXPECT_EQ(codes[1]->text, "T000055501101");
    EXPECT_TRUE(Prompt.Messages().isEmpty());
}

TEST_F(RaportareTest, AMissingTemplateIsToldAndNothingIsShownNotEvenTheReportBefore)
{
    ASSERT_TRUE(Raportare.PrevizualizeazaRaport("EticheteGeam"));
    Prompt.Answer(TMsgResult::OK);
    EXPECT_FALSE(Raportare.PrevizualizeazaRaport("Lipsa"));
    EXPECT_EQ(Prompt.Messages(), QStringList {"Nu se gaseste raportul\r\n" + Folder() + "Lipsa.fr3"});
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Raportare.FisierSablon(), "");
    EXPECT_THROW(Raportare.GenereazaRaport(false), EReportError) << "the earlier report is not kept";
}

TEST_F(RaportareTest, ParametersReachTheReportAndARepeatedNameStopsBeforeLoading)
{
    const TProceduraPrevizualizare preview = Raportare.ProceduraPrevizualizare();
    preview("OptiGeam", {"AfiseazaNeAplicatInStoc", "X", "ListaNumereOpti", "12,14"});
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].name, "OptiGeam");
    EXPECT_EQ(Raportare.VariabileFR().value("ListaNumereOpti"), "12,14");
    EXPECT_EQ(testing::FindItem(Shown[0].pages[0], "Titlu")->text, "Optimizare 12,14");
    EXPECT_NE(testing::FindItem(Shown[0].pages[0], "NeAplicat"), nullptr);

    EXPECT_THROW(
        Raportare.PrevizualizeazaRaport("OptiGeam", {"ListaNumereOpti", "1", "ListaNumereOpti", "2"}), EReportError);
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Raportare.FisierSablon(), Folder() + "OptiGeam.fr3") << "the refusal loads nothing new";
}

TEST_F(RaportareTest, TheOptimisationReportDrawsItsCutSheets)
{
    // One sheet of 3210 x 2250 with a pane of 1200 x 900 in its corner.
    TGeamOpti& geam = Baza.ListaGeamuri.emplace_back();
    geam.Cod = "G4";
    geam.Denumire = "Float 4";
    geam.Setari.GrosimeDisc = 4;
    TDeOptimizat pane = testing::Geam(1200, 900);
    pane.NrCrt = 1;
    pane.NumeCom = "1203 Pop";
    geam.Opti.push_back(testing::Folosit(3210, 2250, testing::NodCuResturi(3210, 2250, pane, TDirTaiere::dtVERT, 4)));
    Tabele.CreazaTabelToateOptimizarile(true, true);

    Raportare.ProceduraPrevizualizare()("OptiGeam", {"AfiseazaNeAplicatInStoc", "", "ListaNumereOpti", "7"});
    ASSERT_EQ(Shown.size(), 1u);
    const TPreparedPage& page = Shown[0].pages.at(0);
    EXPECT_EQ(testing::FindItem(page, "NeAplicat"), nullptr);
    const TReportItem* plan = testing::FindItem(page, "Plan");
    ASSERT_NE(plan, nullptr);
    const double dpi = 50;
    const QImage image = RenderReportPage(page, dpi);
    const QRect frame(
        QPointF(plan->rect.topLeft() * dpi / 25.4).toPoint(), QPointF(plan->rect.bottomRight() * dpi / 25.4).toPoint());
    int dark = 0;
    for (int y = frame.top(); y < frame.bottom(); ++y)
        for (int x = frame.left(); x < frame.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500) << "the sheet's outline, cuts and pane are drawn";
    EXPECT_LT(dark, frame.width() * frame.height() / 2);
}

} // namespace
} // namespace vitralo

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
        ASSERT_TRUE(dir.isValid());
        const QDir shipped(QStringLiteral(VITRALO_SOURCE_DIR "/templates"));
        for (const QString& file : shipped.entryList({"*.fr3"}))
            ASSERT_TRUE(QFile::copy(shipped.filePath(file), dir.filePath(file)));
    }

    QString Folder() const { return dir.path() + "/"; }

    QTemporaryDir dir;
    TOptiGeamBaza baza;
    TOptiGeamTabele tabele {baza};
    TDateList dateList;
    TDateListGeamOpti dateListGeamOpti {tabele};
    ScriptedUserPrompt prompt;
    std::vector<TPreparedReport> shown;
    QStringList shownTemplates;
    TRaportare raportare {
        dateList, dateListGeamOpti, prompt, Folder(), Folder(), [this](TPreparedReport report, const QString& file) {
            shown.push_back(std::move(report));
            shownTemplates << file;
        }};
};

TEST_F(RaportareTest, LabelsArePreparedUnderTheTemplatesNameAndShown)
{
    auto panes = test::MakeReportTable("DimNeexec",
        {"Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "NrBuc:i", "CodGeam1", "CodGeam2", "CodGeam3",
            "DenTermopan", "FormaNereg", "Sprosuri", "InCercevea", "ObsOchi", "CodUnicElement_Fereastra:i",
            "NrUmplutura:i"},
        {"1203 Pop|P1||1000|500|2|G4||G4|4-16-4|||||10|1"});
    auto orders = test::MakeReportTable(
        "ComNeexec", {"Fisier", "CodUnicOferta:i", "DataLivrare:d", "CodCicluProd:i"}, {"1203 Pop|555|2026-12-20|7"});
    CompleteazaEticTerm(*panes, *orders, 1, std::nullopt, dateList.cdsEticTerm);

    EXPECT_TRUE(raportare.PrevizualizeazaRaport("EticheteTermopan"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "EticheteTermopan");
    EXPECT_EQ(shownTemplates[0], Folder() + "EticheteTermopan.fr3");
    EXPECT_EQ(raportare.FisierSablon(), Folder() + "EticheteTermopan.fr3");
    ASSERT_EQ(shown[0].pages.size(), 1u);
    const auto codes = test::FindItems(shown[0].pages[0], "CodBare");
    ASSERT_EQ(codes.size(), 2u) << "the empty label prints no bar code";
    EXPECT_EQ(codes[0]->text, "T000055501001");
    EXPECT_EQ(codes[1]->text, "T000055501101");
    EXPECT_TRUE(prompt.Messages().isEmpty());
}

TEST_F(RaportareTest, AMissingTemplateIsToldAndNothingIsShownNotEvenTheReportBefore)
{
    ASSERT_TRUE(raportare.PrevizualizeazaRaport("EticheteGeam"));
    prompt.Answer(TMsgResult::OK);
    EXPECT_FALSE(raportare.PrevizualizeazaRaport("Lipsa"));
    EXPECT_EQ(prompt.Messages(), QStringList {"Nu se gaseste raportul\r\n" + Folder() + "Lipsa.fr3"});
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(raportare.FisierSablon(), "");
    EXPECT_THROW(raportare.GenereazaRaport(false), EReportError) << "the earlier report is not kept";
}

TEST_F(RaportareTest, ParametersReachTheReportAndARepeatedNameStopsBeforeLoading)
{
    const TProceduraPrevizualizare preview = raportare.ProceduraPrevizualizare();
    preview("OptiGeam", {"AfiseazaNeAplicatInStoc", "X", "ListaNumereOpti", "12,14"});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "OptiGeam");
    EXPECT_EQ(raportare.VariabileFR().value("ListaNumereOpti"), "12,14");
    EXPECT_EQ(test::FindItem(shown[0].pages[0], "Titlu")->text, "Optimizare 12,14");
    EXPECT_NE(test::FindItem(shown[0].pages[0], "NeAplicat"), nullptr);

    EXPECT_THROW(
        raportare.PrevizualizeazaRaport("OptiGeam", {"ListaNumereOpti", "1", "ListaNumereOpti", "2"}), EReportError);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(raportare.FisierSablon(), Folder() + "OptiGeam.fr3") << "the refusal loads nothing new";
}

TEST_F(RaportareTest, TheOptimisationReportDrawsItsCutSheets)
{
    // One sheet of 3210 x 2250 with a pane of 1200 x 900 in its corner.
    TGeamOpti& geam = baza.ListaGeamuri.emplace_back();
    geam.Cod = "G4";
    geam.Denumire = "Float 4";
    geam.Setari.GrosimeDisc = 4;
    TDeOptimizat pane = test::Geam(1200, 900);
    pane.NrCrt = 1;
    pane.NumeCom = "1203 Pop";
    geam.Opti.push_back(test::Folosit(3210, 2250, test::NodCuResturi(3210, 2250, pane, TDirTaiere::dtVERT, 4)));
    tabele.CreazaTabelToateOptimizarile(true, true);

    raportare.ProceduraPrevizualizare()("OptiGeam", {"AfiseazaNeAplicatInStoc", "", "ListaNumereOpti", "7"});
    ASSERT_EQ(shown.size(), 1u);
    const TPreparedPage& page = shown[0].pages.at(0);
    EXPECT_EQ(test::FindItem(page, "NeAplicat"), nullptr);
    const TReportItem* plan = test::FindItem(page, "Plan");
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

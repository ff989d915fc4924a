// The cut-sheet report object: the scale rule and the stored text as tables,
// the indexes read from the band's row, the sheet drawn inside its frame on
// an image and in a PDF, the designer placeholder, and what a stale index or
// an empty result draws.
#include "optimisation/reportobject/SheetImage.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportRenderer.h"
#include "support/CutTreeBuilder.h"
#include "support/ReportTestSupport.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

// A 3210 x 2250 sheet: a 1200 x 900 pane, a reusable strip beside it, waste above.
void AddSheet(TOptiGeamBaza& baza, int x = 3210, int y = 2250)
{
    if (baza.ListaGeamuri.empty()) {
        baza.ListaGeamuri.emplace_back();
        baza.ListaGeamuri[0].Setari.GrosimeDisc = 4;
        baza.ListaGeamuri[0].Setari.AruncaXsauY = 101;
    }
    TDeOptimizat pane = testing::Geam(1200, 900);
    pane.NrCrt = 1;
    pane.Fata = 'A';
    pane.NumeCom = QStringLiteral("Client");
    auto root = testing::NodCuResturi(x, y, pane, TDirTaiere::dtVERT, 4);
    root->Rest1->CodRest = -1;
    baza.ListaGeamuri[0].Opti.push_back(testing::Folosit(x, y, std::move(root)));
}

TEST(SheetImage, ScaleRule)
{
    struct Case {
        double imageScale, width, height;
        int X, Y;
        double scale;
    };
    const Case cases[] = {
        {0.08, 300, 400, 3210, 2250, 300 / (3210 * 3.77953)}, // width decides; the height keeps it
        {0.08, 2000, 2000, 1000, 800, 0.08}, // a small sheet keeps ImageScale
        {0.08, 2000, 100, 1000, 800, 100 / (800 * 3.77953)}, // height decides
        {0.05, 300, 100, 3210, 2250, 100 / (2250 * 3.77953)}, // both; the height last
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SheetPrintScale(c.imageScale, c.width, c.height, c.X, c.Y), c.scale)
            << c.width << "x" << c.height;
    EXPECT_NEAR(SheetPrintScale(0.08, 300, 400, 3210, 2250), 0.02473, 1e-5);
}

TEST(SheetImage, StoredText)
{
    const TFormatSettings saved = ProgramFormat();
    SetDecimalSeparator(u',');
    struct Case {
        double scale;
        int cod, coala;
        const char* text;
    };
    const Case cases[] = {
        {0.08, 0, 0, R"( Int_ScaleToPrintImg="0,08" Int_Field_IndiceCod="0" Int_Field_IndiceCoala="0")"},
        {0.025, 2, 11, R"( Int_ScaleToPrintImg="0,025" Int_Field_IndiceCod="2" Int_Field_IndiceCoala="11")"},
        {0, 0, 3, R"( Int_ScaleToPrintImg="0" Int_Field_IndiceCod="0" Int_Field_IndiceCoala="3")"},
    };
    for (const auto& c : cases) {
        TSheetImageValues v;
        v.Int_ScaleToPrintImg = c.scale;
        v.Int_Field_IndiceCod = c.cod;
        v.Int_Field_IndiceCoala = c.coala;
        EXPECT_EQ(SheetImageDiff(v), QString::fromUtf8(c.text));
    }
    ProgramFormat() = saved;
    // Stored values survive a round trip; an unknown layout is refused.
    TSheetImageValues v;
    v.ImageScale = 0.05;
    v.TipAfisIdentif = TTipAfisIdentificare::taiNrCrtFata;
    v.Int_ScaleToPrintImg = 0.0247;
    v.Int_Field_IndiceCoala = 4;
    const TSheetImageValues back = TSheetImageValues::FromProperties(v.ToProperties());
    EXPECT_EQ(back.ImageScale, 0.05);
    EXPECT_EQ(back.TipAfisIdentif, TTipAfisIdentificare::taiNrCrtFata);
    EXPECT_EQ(back.Int_ScaleToPrintImg, 0.0247);
    EXPECT_EQ(back.Int_Field_IndiceCoala, 4);
    EXPECT_EQ(TSheetImageValues::FromProperties({{"TipAfisIdentif", "3"}}).TipAfisIdentif,
        TTipAfisIdentificare::taiNumeCom_Desc1_Desc2_NrCrtFata);
    EXPECT_THROW(TSheetImageValues::FromProperties({{"TipAfisIdentif", "7"}}), EReportError);
    EXPECT_THROW(TSheetImageValues::FromProperties({{"ImageScale", "mare"}}), EReportError);
}

// A report of one sheet object per row of "OptiGeam", 150 x 120 mm frames.
std::unique_ptr<TReport> SheetReport(const TOptiGeamBaza& baza, TDataSet& rows, const QString& extra = {})
{
    auto report = std::make_unique<TReport>();
    report->SetTemplate(ParseReportTemplate(
        QStringLiteral(R"(<report title="Plan"><page width="297" height="210" left="10" top="10" right="10" bottom="10">
      <masterData dataset="OptiGeam" height="130">
        <text name="Titlu" width="150" height="6">Coala [OptiGeam.IndiceCoala]</text>
        <object name="Foaie" type="Vitralo Sheet" left="0" top="8" width="150" height="120" frame="1" %1/>
      </masterData></page></report>)")
            .arg(extra)
            .toUtf8(),
        QStringLiteral("Plan.fr3")));
    RegisterVitraloSheet(*report, baza);
    report->RegisterDataSet(QStringLiteral("OptiGeam"), &rows);
    return report;
}

QRect InkBox(const QImage& image, const QRect& within)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(SheetImage, DrawsTheRowsSheetInsideItsFrame)
{
    TOptiGeamBaza baza;
    AddSheet(baza);
    AddSheet(baza, 1000, 3000);
    auto rows = testing::MakeReportTable("OptiGeam", {"IndiceCod:i", "IndiceCoala:i"}, {"|0", "0|1"});
    auto report = SheetReport(baza, *rows);
    const TPreparedReport prepared = report->Prepare();
    ASSERT_EQ(prepared.pages.size(), 2u);
    const TReportItem* first = testing::FindItem(prepared.pages[0], "Foaie");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->properties.value("Int_Field_IndiceCod"), "0"); // null index: 0
    EXPECT_EQ(first->properties.value("Int_Field_IndiceCoala"), "0");
    EXPECT_NEAR(first->properties.value("Int_ScaleToPrintImg").toDouble(), 150.0 / 3210, 1e-9);
    const TReportItem* second = testing::FindItem(prepared.pages[1], "Foaie");
    EXPECT_NEAR(second->properties.value("Int_ScaleToPrintImg").toDouble(), 120.0 / 3000, 1e-9);

    // At 254 dpi a millimetre is 10 pixels: the frame is (100, 180) to (1600, 1380).
    const QImage page = RenderReportPage(prepared.pages[0], 254);
    const QRect inside(105, 185, 1490, 1190);
    const QRect ink = InkBox(page, inside);
    // The 3210 x 2250 sheet at 150/3210: 1500 x 1051 pixels from the frame's top-left.
    EXPECT_NEAR(ink.left(), 105, 6);
    EXPECT_NEAR(ink.width(), 1490, 8);
    EXPECT_NEAR(ink.height(), 1051 - 5, 12);
    // Nothing of the drawing below the sheet, inside the frame.
    EXPECT_TRUE(InkBox(page, QRect(105, 180 + 1060, 1490, 130)).isEmpty());

    // A result changed since preparing: the stale index draws the frame only.
    baza.ListaGeamuri[0].Opti.pop_back();
    const QImage stale = RenderReportPage(prepared.pages[1], 254);
    EXPECT_TRUE(InkBox(stale, inside).isEmpty());
    baza.FreeListaGeamuri();
    EXPECT_TRUE(InkBox(RenderReportPage(prepared.pages[0], 254), inside).isEmpty());
    // The frame itself is still drawn.
    EXPECT_LT(qGray(stale.pixel(100, 700)), 100);
}

TEST(SheetImage, DesignPlaceholderIsAGreyDashedBoxWithDiagonals)
{
    TOptiGeamBaza baza;
    TfrxVL_SheetImage object(baza);
    EXPECT_EQ(object.Description(), "Vitralo Sheet");
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        object.Draw(painter, QRectF(10, 10, 100, 80), 96, {}, true);
    }
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(image.pixel(10, 10), grey);
    EXPECT_EQ(image.pixel(60, 50), grey); // the diagonals cross in the middle
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    int dashes = 0; // the top edge is dashed: grey and white alternate
    for (int x = 11; x < 109; ++x)
        dashes += image.pixel(x, 10) != image.pixel(x - 1, 10);
    EXPECT_GT(dashes, 4);
}

TEST(SheetImage, CutSheetReportAsPdf)
{
    TOptiGeamBaza baza;
    AddSheet(baza);
    auto rows = testing::MakeReportTable("OptiGeam", {"IndiceCod:i", "IndiceCoala:i"}, {"0|0"});
    auto report = SheetReport(baza, *rows, QStringLiteral("TipAfisIdentif=\"taiNumeCom_Desc1_Desc2_NrCrtFata\""));
    const TPreparedReport prepared = report->Prepare();
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("VITRALO_REPORT_OUT");
    const QString pdf = (keep.isEmpty() ? dir.path() : keep) + QStringLiteral("/cut-sheet-report.pdf");
    ExportReportPdf(prepared, pdf, TPdfInfo {QStringLiteral("Plan"), {}, {}});
    EXPECT_EQ(testing::PdfPageCount(pdf), 1);
    const QString text = testing::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Coala 0")));
    EXPECT_TRUE(text.contains(QStringLiteral("Client"))) << text.toStdString();
}

} // namespace
} // namespace vitralo

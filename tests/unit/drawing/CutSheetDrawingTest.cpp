// The cut-sheet drawing on images: the hatch of waste leaves pixel by pixel,
// the kerf strips, the height from the scale, labels, and the same sheet
// through a picture, a PDF writer and a PNG file.
#include "optimisation/drawing/CutSheetDrawing.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/canvas/Canvas.h"
#include "support/CanvasTestImages.h"
#include "support/CutTreeBuilder.h"
#include "support/Screenshots.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using testing::colorAt;
using testing::colorBox;
using testing::inkBox;
using testing::whiteImage;

using testing::Frunza;
using testing::NodCuGeam;

TDeOptimizat glass(int pw, int ph, int nrCrt = 1, QChar fata = 'A')
{
    TDeOptimizat g = testing::Geam(pw, ph);
    g.NrCrt = nrCrt;
    g.Fata = fata;
    g.NumeCom = QStringLiteral("Client %1").arg(nrCrt);
    g.Descriere = QStringLiteral("4F-16-4T");
    return g;
}

// One glass type with one sheet holding the tree.
void addSheet(TOptiGeamBaza& baza, int x, int y, std::unique_ptr<TPasTaiere> root, double kerf = 4)
{
    if (baza.ListaGeamuri.empty()) {
        baza.ListaGeamuri.emplace_back();
        baza.ListaGeamuri[0].Setari.GrosimeDisc = kerf;
        baza.ListaGeamuri[0].Setari.AruncaXsauY = 101;
    }
    baza.ListaGeamuri[0].Opti.push_back(testing::Folosit(x, y, std::move(root)));
}

// 300 x 200 mm: a 100 x 50 pane cut vertically, a reusable 196 x 200 strip
// beside it and a 100 x 146 waste leaf above it.
void smallPlan(TOptiGeamBaza& baza)
{
    addSheet(
        baza, 300, 200, NodCuGeam(300, 200, glass(100, 50), TDirTaiere::dtVERT, Frunza(196, 200, 7), Frunza(100, 146)));
}

// 254 pixels per inch at a scale of 0.1: one pixel per millimetre.
QImage drawn(const TOptiGeamBaza& baza, int width, int height, TTipAfisIdentificare tip,
    const TSetariDesen& setari = {}, int sheet = 0)
{
    QImage image = whiteImage(width, height);
    Canvas canvas(image);
    Tipareste(baza, 0, sheet, nullptr, canvas, 254, 0.1, tip, setari);
    return image;
}

TEST(CutSheetDrawing, WasteLeafGetsDiagonalDotsTenPixelsApart)
{
    TOptiGeamBaza baza;
    smallPlan(baza);
    const QImage image = drawn(baza, 320, 220, TTipAfisIdentificare::taiNrCrtFata);
    // The waste leaf covers columns 0..100 and rows 0..146; the kerf strip
    // below it starts at row 146, the outline runs along row 1 and column 0.
    for (int y = 2; y <= 145; ++y)
        for (int x = 1; x <= 99; ++x) {
            const bool dot = y % 2 == 0 && x >= 2 && (x - y) % 10 == 0;
            ASSERT_EQ(colorAt(image, x, y), dot ? clBlack : clWhite) << x << "," << y;
        }
}

TEST(CutSheetDrawing, KerfStripsSitBetweenPaneAndRemainders)
{
    TOptiGeamBaza baza;
    smallPlan(baza);
    const QImage image = drawn(baza, 320, 220, TTipAfisIdentificare::taiNrCrtFata);
    // Beside the pane: columns 100..104 over the node's whole height.
    EXPECT_EQ(colorAt(image, 100, 100), clBlack);
    EXPECT_EQ(colorAt(image, 102, 100), clSilver);
    EXPECT_EQ(colorAt(image, 104, 100), clBlack);
    EXPECT_EQ(colorAt(image, 102, 199), clSilver);
    EXPECT_EQ(colorAt(image, 102, 200), clBlack);
    // Above the pane: rows 146..150 over the pane's width.
    EXPECT_EQ(colorAt(image, 50, 146), clBlack);
    EXPECT_EQ(colorAt(image, 50, 148), clSilver);
    EXPECT_EQ(colorAt(image, 50, 150), clBlack);
    EXPECT_EQ(colorAt(image, 50, 151), clWhite);
}

TEST(CutSheetDrawing, ZeroKerfDrawsStripsAsLines)
{
    TOptiGeamBaza baza;
    addSheet(
        baza, 300, 200, NodCuGeam(300, 200, glass(100, 50), TDirTaiere::dtORIZ, Frunza(300, 150), Frunza(200, 50)), 0);
    const QImage image = drawn(baza, 320, 220, TTipAfisIdentificare::taiNrCrtFata);
    // Above the pane across the whole sheet, and beside the pane up to its top.
    EXPECT_EQ(colorAt(image, 250, 150), clBlack);
    EXPECT_EQ(colorAt(image, 250, 149), clWhite);
    EXPECT_EQ(colorAt(image, 250, 151), clWhite);
    EXPECT_EQ(colorAt(image, 100, 180), clBlack);
    EXPECT_EQ(colorAt(image, 101, 180), clWhite);
    for (int x = 0; x <= 300; ++x)
        ASSERT_NE(colorAt(image, x, 150), clSilver) << x;
}

TEST(CutSheetDrawing, HeightFollowsTheScale)
{
    // At 96 pixels per inch and scale 1, 2250 mm are 8503.94 pixels: 8504.
    TOptiGeamBaza baza;
    addSheet(baza, 10, 2250, Frunza(10, 2250));
    QImage image = whiteImage(60, 8600);
    {
        Canvas canvas(image);
        Tipareste(baza, 0, 0, nullptr, canvas, 96, 1.0, TTipAfisIdentificare::taiNrCrtFata);
    }
    // The outline runs from row 1 to the row above 8504, and 38 columns wide.
    EXPECT_EQ(colorBox(image, clBlack), QRect(QPoint(0, 1), QPoint(38, 8503)));
}

TEST(CutSheetDrawing, NarrowOrEmptyWasteGetsNoDots)
{
    // Beside a 296 mm pane, waste leaves of 0 and 2 mm width; a 3 mm leaf
    // still has room for one column of dots.
    for (const auto& [width, dots] : {std::pair {0, false}, std::pair {2, false}, std::pair {3, true}}) {
        TOptiGeamBaza baza;
        addSheet(baza, 300, 200,
            NodCuGeam(300, 200, glass(100, 50), TDirTaiere::dtORIZ,
                NodCuGeam(
                    300, 146, glass(296 - width, 146), TDirTaiere::dtVERT, Frunza(width, 146), Frunza(296 - width, 0)),
                Frunza(196, 50)),
            4);
        const QImage image = drawn(baza, 320, 220, TTipAfisIdentificare::taiNrCrtFata);
        const QImage leafArea = image.copy(QRect(QPoint(301 - width, 2), QPoint(299, 140)));
        EXPECT_EQ(!inkBox(leafArea).isNull(), dots) << width;
    }
}

TEST(CutSheetDrawing, LabelsStayInsideTheirPanesAndOffcuts)
{
    TOptiGeamBaza baza;
    smallPlan(baza);
    TSetariDesen setari;
    setari.FFontDesc.size = 3; // small enough for the 50 mm pane at this scale
    for (auto tip : {TTipAfisIdentificare::taiNumeComDesc1Desc2, TTipAfisIdentificare::taiNrCrtFata,
             TTipAfisIdentificare::taiNumeComDesc1NrCrtFata, TTipAfisIdentificare::taiNumeCom_Desc1_Desc2_NrCrtFata}) {
        const QImage image = drawn(baza, 320, 220, tip, setari);
        const QImage paneArea = image.copy(QRect(QPoint(1, 152), QPoint(98, 199)));
        EXPECT_FALSE(inkBox(paneArea).isNull()) << int(tip);
        EXPECT_NEAR(inkBox(paneArea).center().x(), 49, 6) << int(tip);
        // The offcut label: "REST", its code and its size around the offcut's centre.
        const QImage restArea = image.copy(QRect(QPoint(106, 2), QPoint(298, 198)));
        EXPECT_NEAR(inkBox(restArea).center().x(), 202 - 106, 8) << int(tip);
    }
}

TEST(CutSheetDrawing, DimensionsAndCoordinatesOnlyWhenAsked)
{
    TOptiGeamBaza baza;
    smallPlan(baza);
    const QImage plain = drawn(baza, 320, 220, TTipAfisIdentificare::taiNrCrtFata);
    TSetariDesen setari;
    setari.swAfiseazaDim = true;
    setari.swAfiseazaCoord = true;
    setari.FFontDimRotit90 = true;
    const QImage marked = drawn(baza, 320, 220, TTipAfisIdentificare::taiNrCrtFata, setari);
    EXPECT_NE(plain, marked);
    // The X mark of the vertical cut is turned and centred on the cut at x = 100.
    const QImage aroundCut = marked.copy(QRect(QPoint(92, 150), QPoint(112, 199)));
    EXPECT_FALSE(inkBox(aroundCut).isNull());
}

TEST(CutSheetDrawing, IndexOutsideTheListsRaisesBeforeDrawing)
{
    TOptiGeamBaza baza;
    smallPlan(baza);
    QImage image = whiteImage(50, 50);
    {
        Canvas canvas(image);
        EXPECT_ANY_THROW(Tipareste(baza, 1, 0, nullptr, canvas, 96, 0.1, TTipAfisIdentificare::taiNrCrtFata));
        EXPECT_ANY_THROW(Tipareste(baza, 0, 1, nullptr, canvas, 96, 0.1, TTipAfisIdentificare::taiNrCrtFata));
        EXPECT_ANY_THROW(Tipareste(baza, 0, -1, nullptr, canvas, 96, 0.1, TTipAfisIdentificare::taiNrCrtFata));
    }
    EXPECT_TRUE(inkBox(image).isNull());
}

// A realistic plan: six panes on a 3210 x 2250 sheet, offcuts and waste.
void realPlan(TOptiGeamBaza& baza)
{
    auto pane4 =
        NodCuGeam(1002, 1000, glass(1000, 700, 4, 'A'), TDirTaiere::dtORIZ, Frunza(1002, 296, -1), Frunza(2, 700));
    auto pane3 =
        NodCuGeam(2006, 1000, glass(1000, 800, 3, 'B'), TDirTaiere::dtVERT, std::move(pane4), Frunza(1000, 196, -1));
    auto pane2 =
        NodCuGeam(3210, 1346, glass(1200, 1000, 2, 'A'), TDirTaiere::dtORIZ, Frunza(3210, 342, -1), std::move(pane3));
    auto pane6 = NodCuGeam(1402, 900, glass(1398, 850, 6, 'A'), TDirTaiere::dtORIZ, Frunza(1402, 46), Frunza(0, 850));
    auto pane5 = NodCuGeam(2006, 900, glass(600, 896, 5, 'C'), TDirTaiere::dtVERT, std::move(pane6), Frunza(600, 0));
    addSheet(baza, 3210, 2250,
        NodCuGeam(3210, 2250, glass(1200, 900, 1, 'A'), TDirTaiere::dtORIZ, std::move(pane2), std::move(pane5)), 4);
}

TEST(CutSheetDrawing, PictureReplayedLargerMatchesTheSheetDrawnLarger)
{
    TOptiGeamBaza baza;
    smallPlan(baza);
    TSetariDesen setari;
    setari.FFontDesc.size = 3;
    QPicture picture;
    {
        Canvas canvas(picture);
        Tipareste(baza, 0, 0, nullptr, canvas, 127, 0.1, TTipAfisIdentificare::taiNrCrtFata, setari);
    }
    QImage replayed = whiteImage(640, 440);
    {
        QPainter painter(&replayed);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        picture.play(&painter);
    }
    // The same drawing straight onto an image of twice the resolution.
    QImage direct = whiteImage(640, 440);
    {
        QPainter painter(&direct);
        painter.scale(2, 2);
        Canvas canvas(painter);
        Tipareste(baza, 0, 0, nullptr, canvas, 127, 0.1, TTipAfisIdentificare::taiNrCrtFata, setari);
    }
    EXPECT_LT(testing::differingPixels(replayed, direct, 96), 640 * 440 / 200);
    EXPECT_EQ(colorBox(replayed, clBlack).topLeft(), colorBox(direct, clBlack).topLeft());
}

TEST(CutSheetDrawing, PrintsToPdfAndPng)
{
    TOptiGeamBaza baza;
    realPlan(baza);
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("VITRALO_DRAWING_OUT");
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    TSetariDesen setari;
    setari.swAfiseazaDim = true;
    setari.swAfiseazaCoord = true;
    setari.FFontDimRotit90 = true;
    {
        QPdfWriter pdf(folder + "/cut-sheet.pdf");
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        Canvas canvas(pdf);
        Tipareste(
            baza, 0, 0, nullptr, canvas, 300, 0.08, TTipAfisIdentificare::taiNumeCom_Desc1_Desc2_NrCrtFata, setari);
    }
    QFile pdfFile(folder + "/cut-sheet.pdf");
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");
    QImage png = whiteImage(640, 450);
    {
        Canvas canvas(png);
        Tipareste(
            baza, 0, 0, nullptr, canvas, 96, 0.05, TTipAfisIdentificare::taiNumeCom_Desc1_Desc2_NrCrtFata, setari);
    }
    ASSERT_TRUE(testing::SaveScreenshot(png, QStringLiteral("cut-sheet")));
    EXPECT_EQ(colorBox(png, clBlack).topLeft(), QPoint(0, 1));
}

} // namespace
} // namespace vitralo

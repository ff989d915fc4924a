// The emulated device context on an image: pixel rules of rectangles, lines,
// pen modes, hatches and the placement of plain and turned texts.
#include "platform/canvas/Canvas.h"
#include "support/CanvasTestImages.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using testing::inkBox;
using testing::whiteImage;

TColor at(const QImage& image, int x, int y) { return testing::colorAt(image, x, y); }

TEST(Canvas, ColoursAreBlueGreenRed)
{
    EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(0x00804020), QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(fromQRgb(qRgb(0x20, 0x40, 0x80)), 0x00804020);
}

TEST(Canvas, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(mulDiv(1, 3, 2), 2);
    EXPECT_EQ(mulDiv(-1, 3, 2), -2);
    EXPECT_EQ(mulDiv(10, 96, 72), 13);
    EXPECT_EQ(mulDiv(10, 192, 72), 27);
    EXPECT_EQ(mulDiv(7, 1, 0), 0);
}

TEST(Canvas, RectangleLeavesRightAndBottomEdgesOut)
{
    QImage image = whiteImage();
    {
        Canvas canvas(image);
        canvas.brush().color = clRed;
        canvas.rectangle(2, 3, 10, 8);
    }
    EXPECT_EQ(inkBox(image), QRect(QPoint(2, 3), QPoint(9, 7)));
    for (int x = 2; x <= 9; ++x) {
        EXPECT_EQ(at(image, x, 3), clBlack);
        EXPECT_EQ(at(image, x, 7), clBlack);
    }
    for (int y = 3; y <= 7; ++y) {
        EXPECT_EQ(at(image, 2, y), clBlack);
        EXPECT_EQ(at(image, 9, y), clBlack);
    }
    EXPECT_EQ(at(image, 3, 4), clRed);
    EXPECT_EQ(at(image, 8, 6), clRed);
}

TEST(Canvas, RectangleCornersInAnyOrder)
{
    QImage a = whiteImage(), b = whiteImage();
    {
        Canvas canvas(a);
        canvas.rectangle(2, 3, 10, 8);
    }
    {
        Canvas canvas(b);
        canvas.rectangle(10, 8, 2, 3);
    }
    EXPECT_EQ(a, b);
}

TEST(Canvas, ClearPenFillsOnePixelLessAndClearBrushFillsNothing)
{
    QImage noPen = whiteImage();
    {
        Canvas canvas(noPen);
        canvas.pen().style = TPenStyle::psClear;
        canvas.brush().color = clRed;
        canvas.rectangle(2, 3, 10, 8);
    }
    EXPECT_EQ(inkBox(noPen), QRect(QPoint(2, 3), QPoint(8, 6)));
    EXPECT_EQ(at(noPen, 2, 3), clRed);

    QImage noBrush = whiteImage();
    {
        Canvas canvas(noBrush);
        canvas.brush().style = TBrushStyle::bsClear;
        canvas.rectangle(2, 3, 10, 8);
    }
    EXPECT_EQ(at(noBrush, 2, 3), clBlack);
    EXPECT_EQ(at(noBrush, 5, 5), clWhite);
}

TEST(Canvas, OnePixelRectanglesAndLinesLeaveTheirEndOut)
{
    QImage image = whiteImage();
    {
        Canvas canvas(image);
        canvas.rectangle(5, 5, 6, 9); // one pixel wide: a column of 4
        canvas.moveTo(10, 2);
        canvas.lineTo(20, 2);
        EXPECT_EQ(canvas.penPos(), QPoint(20, 2));
    }
    EXPECT_EQ(at(image, 5, 8), clBlack);
    EXPECT_EQ(at(image, 5, 9), clWhite);
    EXPECT_EQ(at(image, 19, 2), clBlack);
    EXPECT_EQ(at(image, 20, 2), clWhite);
}

TEST(Canvas, NotModeInvertsWhateverThePenColour)
{
    QImage image = whiteImage();
    {
        Canvas canvas(image);
        canvas.pen().style = TPenStyle::psClear;
        canvas.brush().color = clBlack;
        canvas.rectangle(0, 0, 5, 10);
        canvas.pen() = CanvasPen {clRed, TPenMode::pmNot, TPenStyle::psSolid, 1};
        canvas.moveTo(0, 2);
        canvas.lineTo(10, 2);
    }
    EXPECT_EQ(at(image, 1, 2), clWhite); // black turned white
    EXPECT_EQ(at(image, 7, 2), clBlack); // white turned black, not red
    EXPECT_EQ(at(image, 1, 3), clBlack);
}

TEST(Canvas, NopModeDrawsNothing)
{
    QImage image = whiteImage();
    {
        Canvas canvas(image);
        canvas.pen().mode = TPenMode::pmNop;
        canvas.rectangle(1, 1, 9, 9);
    }
    EXPECT_TRUE(inkBox(image).isNull());
}

TEST(Canvas, HatchesKeepTheirGridAndLeaveTheBackground)
{
    QImage image = whiteImage(32, 16);
    {
        Canvas canvas(image);
        canvas.brush().style = TBrushStyle::bsFDiagonal;
        canvas.brush().color = clRed;
        canvas.fillRect({0, 0, 32, 16});
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(at(image, x, y), (x - y) % 8 == 0 ? clRed : clWhite) << x << "," << y;
}

TEST(Canvas, FontPointsBecomePixelsAtTheCanvasResolution)
{
    QImage image = whiteImage();
    Canvas at96(image, 96);
    at96.font().size = 10;
    EXPECT_EQ(at96.qfont().pixelSize(), 13);
    EXPECT_EQ(at96.qfont().family(), "Arial");
}

TEST(Canvas, ArialHasArialsMetrics)
{
    // Advance widths in font units of 2048 to the em.
    QFont font("Arial");
    font.setPixelSize(2048);
    const QFontMetricsF metrics(font);
    EXPECT_NEAR(metrics.horizontalAdvance("H"), 1479, 1);
    EXPECT_NEAR(metrics.horizontalAdvance("i"), 455, 1);
    EXPECT_NEAR(metrics.horizontalAdvance("W"), 1933, 1);
    EXPECT_NEAR(metrics.horizontalAdvance(" "), 569, 1);
}

TEST(Canvas, DoubleResolutionDoublesTextSize)
{
    QImage image = whiteImage();
    Canvas canvas(image, 192);
    canvas.font().size = 9;
    EXPECT_EQ(canvas.qfont().pixelSize(), 24);
    QImage small = whiteImage();
    Canvas normal(small, 96);
    normal.font().size = 9;
    EXPECT_NEAR(canvas.textWidth("Vitralo 1234"), 2 * normal.textWidth("Vitralo 1234"), 4);
}

TEST(Canvas, TextOutPaintsItsCellUnderASolidBrushAndMovesThePen)
{
    QImage image = whiteImage(120, 40);
    int w = 0, h = 0;
    {
        Canvas canvas(image);
        canvas.brush().color = clSilver;
        w = canvas.textWidth("Abc");
        h = canvas.textHeight("Abc");
        canvas.textOut(10, 5, "Abc");
        EXPECT_EQ(canvas.penPos(), QPoint(10 + w, 5));
    }
    EXPECT_EQ(inkBox(image), QRect(10, 5, w, h));
    EXPECT_EQ(at(image, 10, 5), clSilver);
}

TEST(Canvas, RightAlignedTextEndsAtItsReference)
{
    QImage image = whiteImage(120, 40);
    int w = 0;
    {
        Canvas canvas(image);
        canvas.brush().color = clSilver;
        canvas.setTextAlign(TA_RIGHT);
        w = canvas.textWidth("Abc");
        canvas.textOut(100, 5, "Abc");
    }
    EXPECT_EQ(inkBox(image).left(), 100 - w);
    EXPECT_EQ(inkBox(image).right(), 99);
}

TEST(Canvas, TextRectClipsToItsRectangle)
{
    QImage image = whiteImage(120, 40);
    {
        Canvas canvas(image);
        canvas.brush().style = TBrushStyle::bsClear;
        canvas.textRect({10, 5, 30, 30}, 12, 8, "WWWWWWWWWW");
    }
    const QRect box = inkBox(image);
    EXPECT_GE(box.left(), 10);
    EXPECT_LE(box.right(), 29);
    EXPECT_FALSE(box.isNull());
}

TEST(Canvas, TurnedTextReadsUpwardFromItsReference)
{
    QImage image = whiteImage(80, 120);
    int w = 0, h = 0;
    {
        Canvas canvas(image);
        canvas.brush().color = clSilver;
        w = canvas.textWidth("HIHIH");
        h = canvas.textHeight("HIHIH");
        canvas.moveTo(3, 4);
        canvas.textOutTurned(20, 100, "HIHIH", 900);
        EXPECT_EQ(canvas.penPos(), QPoint(3, 4));
    }
    // The cell lies right of x and above y: h wide, w high.
    EXPECT_EQ(inkBox(image), QRect(20, 100 - w, h, w));
}

TEST(Canvas, PixelsReadBackAndOffTheImageAreInvalid)
{
    QImage image = whiteImage();
    Canvas canvas(image);
    canvas.setPixel(3, 4, 0x00123456);
    EXPECT_EQ(canvas.pixel(3, 4), 0x00123456);
    EXPECT_EQ(canvas.pixel(-1, 4), clInvalid);
    QPicture picture;
    Canvas onPicture(picture);
    EXPECT_TRUE(onPicture.isPicture());
    EXPECT_EQ(onPicture.pixel(0, 0), clInvalid);
}

TEST(Canvas, PictureReplaysWhatWasDrawn)
{
    QPicture picture;
    {
        Canvas canvas(picture);
        canvas.brush().color = clRed;
        canvas.rectangle(2, 3, 10, 8);
        canvas.setPixel(20, 20, clBlack);
    }
    QImage direct = whiteImage(), replayed = whiteImage();
    {
        Canvas canvas(direct);
        canvas.brush().color = clRed;
        canvas.rectangle(2, 3, 10, 8);
        canvas.setPixel(20, 20, clBlack);
    }
    {
        QPainter painter(&replayed);
        picture.play(&painter);
    }
    EXPECT_EQ(direct, replayed);
}

} // namespace
} // namespace vitralo

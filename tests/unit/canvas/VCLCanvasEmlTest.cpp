// The canvas facade on each back-end: what reaches the target's pixels, the
// DXF list, and the bitmap copied onto the target.
#include "shared/graphics/VCLCanvasEml.h"
#include "platform/canvas/Canvas.h"
#include "platform/errors/Exception.h"
#include "shared/dxf/Dxf.h"
#include "shared/graphics/DxfCanvasDraw.h"
#include "shared/graphics/Img32Canvas.h"
#include "shared/graphics/KVGraphicsGlobal.h"
#include "support/CanvasTestImages.h"

#include <QPicture>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using testing::colorAt;
using testing::colorBox;
using testing::inkBox;
using testing::whiteImage;

TVCLCanvasEml gdiFacade(Canvas& canvas)
{
    return TVCLCanvasEml(nullptr, &canvas, CanvasRect {}, 0, false, TLibDrawType::ldtDefault);
}

TEST(VCLCanvasEml, DefaultKindResolvesToTheDeviceAndOnAPictureFollowsTheDefault)
{
    QImage image = whiteImage();
    Canvas onImage(image);
    EXPECT_EQ(TVCLCanvasEml(nullptr, &onImage, CanvasRect {}, 0, false, TLibDrawType::ldtDefault).LibDrawType(),
        TLibDrawType::ldtGdi);
    QPicture picture;
    Canvas onPicture(picture);
    EXPECT_EQ(TVCLCanvasEml(nullptr, &onPicture, CanvasRect {}, 0, false, TLibDrawType::ldtImage32).LibDrawType(),
        TLibDrawType::ldtGdi);
    DefaultLibDrawType = TLibDrawType::ldtGdiPlus;
    EXPECT_EQ(TVCLCanvasEml(nullptr, &onPicture, CanvasRect {}, 0, false, TLibDrawType::ldtGdi).LibDrawType(),
        TLibDrawType::ldtGdiPlus);
    DefaultLibDrawType = TLibDrawType::ldtGdi;
}

TEST(VCLCanvasEml, ResolutionComesFromTheCallerTheDxfListOrTheTarget)
{
    TVCLCanvasEml dxf(nullptr, nullptr, CanvasRect {}, 0, true, TLibDrawType::ldtGdi);
    EXPECT_EQ(dxf.CanvasDPI(), 96);
    EXPECT_FLOAT_EQ(dxf.FontScale(), 1.0f);
    QImage image = whiteImage();
    Canvas canvas(image, 144);
    TVCLCanvasEml onTarget(nullptr, &canvas, CanvasRect {}, 0, false, TLibDrawType::ldtGdi);
    EXPECT_EQ(onTarget.CanvasDPI(), 144);
    EXPECT_FLOAT_EQ(onTarget.FontScale(), 1.5f);
    EXPECT_FLOAT_EQ(onTarget.FontSizeMul(10), 10.0f);
    TVCLCanvasEml given(nullptr, &canvas, CanvasRect {}, 72, false, TLibDrawType::ldtGdi);
    EXPECT_FLOAT_EQ(given.FontSizeMul(10), 7.5f);
}

TEST(VCLCanvasEml, RectangleKeepsBothCornersInside)
{
    for (const auto& [x1, y1, x2, y2] : {std::tuple {10, 10, 20, 20}, std::tuple {20, 20, 10, 10}}) {
        QImage image = whiteImage();
        {
            Canvas canvas(image);
            TVCLCanvasEml facade = gdiFacade(canvas);
            facade.Rectangle(x1, y1, x2, y2);
        }
        EXPECT_EQ(inkBox(image), QRect(QPoint(10, 10), QPoint(20, 20)));
    }
}

TEST(VCLCanvasEml, ClearPenAndClearBrushOnTheDevicePath)
{
    QImage image = whiteImage();
    {
        Canvas canvas(image);
        TVCLCanvasEml facade = gdiFacade(canvas);
        facade.Brush().SetStyle(TBrushStyle::bsClear);
        facade.Rectangle(2, 2, 12, 12);
        facade.Pen().SetStyle(TPenStyle::psClear);
        facade.Brush().SetStyle(TBrushStyle::bsSolid);
        facade.Brush().SetColor(clRed);
        facade.Rectangle(20, 2, 30, 12);
    }
    EXPECT_EQ(colorAt(image, 2, 2), clBlack);
    EXPECT_EQ(colorAt(image, 7, 7), clWhite);
    EXPECT_EQ(colorBox(image, clBlack), QRect(QPoint(2, 2), QPoint(12, 12)));
    // No pen: the fill stops one pixel short of the pen's far edge.
    EXPECT_EQ(colorBox(image, clRed), QRect(QPoint(20, 2), QPoint(29, 11)));
}

TEST(VCLCanvasEml, NotModeInvertsTheTarget)
{
    QImage image = whiteImage();
    {
        Canvas canvas(image);
        TVCLCanvasEml facade = gdiFacade(canvas);
        facade.Brush().SetColor(clBlack);
        facade.Rectangle(0, 0, 4, 29);
        facade.Pen().SetMode(TPenMode::pmNot);
        facade.Pen().SetColor(clRed);
        facade.Line(0, 10, 20, 10);
        EXPECT_EQ(facade.Pen().Mode(), TPenMode::pmNot);
    }
    EXPECT_EQ(colorAt(image, 2, 10), clWhite);
    EXPECT_EQ(colorAt(image, 10, 10), clBlack);
    EXPECT_EQ(colorAt(image, 20, 10), clWhite);
}

TEST(VCLCanvasEml, TurnedTextIsCentredOnItsPoint)
{
    QImage image = whiteImage(220, 320);
    int x = 0, y = 0, w = 0, h = 0;
    {
        Canvas canvas(image);
        TVCLCanvasEml facade = gdiFacade(canvas);
        facade.Brush().SetColor(clSilver);
        facade.Font().SetSize(10);
        w = facade.TextWidth("HIHIH 12");
        h = facade.TextHeight("HIHIH 12");
        x = static_cast<int>(std::nearbyint(100 - h / 2.0)) + 1;
        y = static_cast<int>(std::nearbyint(200 + w / 2.0));
        facade.AfiseazaTextRotit90(100, 200, "HIHIH 12", true);
    }
    EXPECT_EQ(inkBox(image), QRect(x, y - w, h, w));
    EXPECT_NEAR(inkBox(image).center().x(), 100, 1);
    EXPECT_NEAR(inkBox(image).center().y(), 200, 1);
}

TEST(VCLCanvasEml, DxfListReceivesShapesAndMeasuresTextsByFontSize)
{
    TVCLCanvasEml facade(nullptr, nullptr, CanvasRect {}, 0, true, TLibDrawType::ldtGdi);
    auto& dxf = dynamic_cast<TPXDXF&>(*facade.DXFCanvas());
    facade.Font().SetSize(10);
    EXPECT_EQ(facade.TextWidth("abcde"), 50);
    EXPECT_EQ(facade.TextHeight("abcde"), 15);
    facade.DrawArc(5, 5, 0, 0, 90);
    EXPECT_EQ(dxf.Count(), 0);
    facade.Rectangle(0, 0, 10, 20);
    EXPECT_EQ(dxf.Count(), 4);
    facade.MoveTo(1, 2);
    facade.LineTo(3, 4);
    EXPECT_EQ(facade.PenPos(), QPoint(3, 4));
    facade.TextOut(7, 8, "abc");
    const auto& text = dynamic_cast<const TPXDXFText&>(dxf.GetEntity(5));
    EXPECT_EQ(text.FY, 18);
    EXPECT_EQ(text.FHeight, 10);
    facade.DrawDXFArc(0, 0, 5, 0, 90, 30, 120);
    const auto& arc = dynamic_cast<const TPXDXFArc&>(dxf.GetEntity(6));
    EXPECT_EQ(arc.FSAngle, 240);
    EXPECT_EQ(arc.FEAngle, 330);
    EXPECT_THROW(facade.HandleDC(), Exception);
    facade.SetUseDXF(false);
    EXPECT_FALSE(facade.DXFActive());
    EXPECT_EQ(facade.DXFCanvas(), nullptr);
}

TEST(VCLCanvasEml, NothingKindLeavesEvenTheBrushColour)
{
    TVCLCanvasEml facade(nullptr, nullptr, CanvasRect {}, 0, false, TLibDrawType::ldtNone);
    facade.Brush().SetColor(clRed);
    EXPECT_EQ(facade.Brush().Color(), clBlack);
    EXPECT_EQ(facade.TextWidth("abc"), 0);
}

TEST(VCLCanvasEml, DarkColoursAddUpBelow200)
{
    EXPECT_FALSE(IsDarkColor(clRed));
    EXPECT_TRUE(IsDarkColor(0x404040));
    EXPECT_TRUE(IsDarkColor(clBlack));
    EXPECT_FALSE(IsDarkColor(clWhite));
}

TEST(VCLCanvasEml, SmoothPathClearPenStillFillsAndClearBrushStillOutlines)
{
    QImage image = whiteImage(60, 30);
    {
        Canvas canvas(image);
        TVCLCanvasEml facade(nullptr, &canvas, CanvasRect {}, 0, false, TLibDrawType::ldtGdiPlus);
        ASSERT_TRUE(facade.GdiPlusActive());
        facade.Pen().SetStyle(TPenStyle::psClear);
        facade.Brush().SetColor(clRed);
        facade.Ellipse(2, 2, 26, 26);
        facade.Pen().SetStyle(TPenStyle::psSolid);
        facade.Brush().SetStyle(TBrushStyle::bsClear);
        facade.Ellipse(32, 2, 56, 26);
        facade.Line(0, 0, 10.4f, 20.6f);
        EXPECT_EQ(canvas.penPos(), QPoint(10, 21));
    }
    EXPECT_EQ(colorAt(image, 14, 14), clRed);
    EXPECT_EQ(colorAt(image, 44, 14), clWhite);
    EXPECT_NE(colorAt(image, 32, 14), clWhite);
}

TEST(VCLCanvasEml, BitmapPathMapsTargetPointsToPixelCentres)
{
    TKVGraphicsGlobal global;
    QImage image = whiteImage(400, 200);
    Canvas canvas(image);
    TVCLCanvasEml facade(&global, &canvas, CanvasRect {100, 50, 300, 150}, 96, false, TLibDrawType::ldtImage32);
    ASSERT_NE(facade.Img32(), nullptr);
    facade.MoveTo(100, 50);
    EXPECT_EQ(facade.Img32()->PenPos(), QPointF(100.5, 50.5));
    facade.Pen().SetStyle(TPenStyle::psClear);
    facade.LineTo(200, 50);
    EXPECT_EQ(facade.Img32()->PenPos(), QPointF(200.5, 50.5));
    EXPECT_TRUE(inkBox(facade.Img32()->Image()).isNull());
}

TEST(VCLCanvasEml, BitmapPathWidensPensWithTheResolution)
{
    TKVGraphicsGlobal global;
    QImage image = whiteImage(100, 100);
    Canvas canvas(image);
    TVCLCanvasEml facade(&global, &canvas, 100, 100, 192, false, TLibDrawType::ldtImage32);
    facade.Pen().SetWidth(2);
    facade.Line(10, 50, 90, 50);
    const QImage& bitmap = facade.Img32()->Image();
    double ink = 0; // antialiased: the coverage of the column adds up to the width
    for (int y = 40; y < 60; ++y)
        ink += (255 - qGray(bitmap.pixel(50, y))) / 255.0;
    EXPECT_NEAR(ink, 4.0, 0.1);
}

TEST(VCLCanvasEml, BitmapFontsAreSharedPerNameSizeAndStyle)
{
    TKVGraphicsGlobal global;
    TImg32Canvas first(CanvasRect {0, 0, 50, 50}, 96, global.Img32FontManager());
    first.SetFontSize(10);
    first.TextWidth("abc");
    const int afterFirst = global.Img32FontManager().Count();
    TImg32Canvas second(CanvasRect {0, 0, 50, 50}, 96, global.Img32FontManager());
    second.SetFontSize(10);
    second.TextWidth("xyz");
    EXPECT_EQ(global.Img32FontManager().Count(), afterFirst);
    second.SetVCLFontStyle(fsBold);
    second.TextWidth("xyz");
    EXPECT_EQ(global.Img32FontManager().Count(), afterFirst + 1);
}

TEST(VCLCanvasEml, BitmapTextBoxOnlyUnderASolidBrush)
{
    TKVGraphicsGlobal global;
    QImage image = whiteImage(200, 60);
    Canvas canvas(image);
    TVCLCanvasEml facade(&global, &canvas, 200, 60, 96, false, TLibDrawType::ldtImage32);
    facade.Brush().SetColor(clSilver);
    facade.TextOut(10, 10, "Abc");
    const int h = facade.TextHeight("Abc");
    EXPECT_EQ(colorBox(facade.Img32()->Image(), clSilver).height(), h + 2);
    EXPECT_EQ(colorAt(facade.Img32()->Image(), 10, 9), clSilver); // the box's top row, above the letters
    facade.ClearBackground(clWhite);
    facade.Brush().SetStyle(TBrushStyle::bsClear);
    facade.TextOut(10, 10, "Abc");
    EXPECT_EQ(colorAt(facade.Img32()->Image(), 10, 9), clWhite);
    EXPECT_FALSE(inkBox(facade.Img32()->Image()).isNull());
    facade.WriteToCanvas();
    EXPECT_FALSE(inkBox(image).isNull());
}

TEST(VCLCanvasEml, BitmapBrushImageNeedsMoreThanOnePixelOfWidth)
{
    TImg32FontManager fonts;
    TImg32Canvas bitmap(CanvasRect {0, 0, 10, 10}, 96, fonts);
    QImage pattern(4, 4, QImage::Format_ARGB32_Premultiplied);
    pattern.fill(Qt::red);
    bitmap.SetBrushImg32(pattern);
    EXPECT_TRUE(bitmap.HasBrushImage());
    bitmap.SetBrushImg32(QImage(1, 4, QImage::Format_ARGB32_Premultiplied));
    EXPECT_FALSE(bitmap.HasBrushImage());
}

TEST(VCLCanvasEml, DxfListDrawnWithTheYAxisDownAndColourIndexPens)
{
    TPXDXF dxf;
    dxf.AddGlass(0, 0, 100, 50); // colour 4: aqua
    dxf.DrawLINE(0, 0, 100, 50); // colour 0: black
    QImage image = whiteImage(200, 120);
    {
        Canvas canvas(image);
        TVCLCanvasEml facade = gdiFacade(canvas);
        // 25.4 pixels per inch: one pixel per millimetre.
        DrawDXF(dxf, facade, 25.4, 10, 100, 0, 0, 1.0);
    }
    EXPECT_EQ(colorBox(image, clAqua), QRect(QPoint(10, 50), QPoint(110, 100)));
    EXPECT_EQ(colorAt(image, 11, 99), clBlack); // the diagonal leaves the lower left corner
    EXPECT_EQ(colorAt(image, 60, 75), clBlack);
}

TEST(VCLCanvasEml, DashedLinesAtHighResolutionAreDrawnDashByDash)
{
    QImage image = whiteImage(120, 20);
    {
        Canvas canvas(image, 192);
        TVCLCanvasEml facade(nullptr, &canvas, CanvasRect {}, 0, false, TLibDrawType::ldtGdi);
        facade.Pen().SetStyle(TPenStyle::psDash);
        facade.MoveTo(0, 10);
        facade.LinieIngrosata(100, 10); // 100 pixels in dashes of 10 at 192 per inch
        EXPECT_EQ(facade.PenPos(), QPoint(100, 10));
    }
    int dashes = 0;
    for (int x = 0; x < 120; ++x)
        dashes += colorAt(image, x, 10) == clBlack && (x == 0 || colorAt(image, x - 1, 10) != clBlack);
    EXPECT_EQ(dashes, 10);
    EXPECT_EQ(colorAt(image, 0, 10), clBlack);
    EXPECT_EQ(colorAt(image, 3, 10), clWhite); // each dash a third of its step, its end left out
}

TEST(VCLCanvasEml, WideStyledLinesBecomeParallelThinOnes)
{
    QImage image = whiteImage(120, 20);
    {
        Canvas canvas(image);
        TVCLCanvasEml facade = gdiFacade(canvas);
        facade.Pen().SetStyle(TPenStyle::psDot);
        facade.Pen().SetWidth(3);
        facade.MoveTo(0, 5);
        facade.LinieIngrosata(60, 5);
        EXPECT_EQ(facade.Pen().Width(), 3);
    }
    // Three rows of dots: three on, three off.
    for (int y = 5; y <= 7; ++y) {
        EXPECT_EQ(colorAt(image, 1, y), clBlack) << y;
        EXPECT_EQ(colorAt(image, 4, y), clWhite) << y;
    }
    EXPECT_EQ(colorAt(image, 1, 8), clWhite);
}

TEST(VCLCanvasEml, SmoothPathDashesScaleWithThePenWidth)
{
    QImage image = whiteImage(80, 20);
    {
        Canvas canvas(image);
        TVCLCanvasEml facade(nullptr, &canvas, CanvasRect {}, 0, false, TLibDrawType::ldtGdiPlus);
        facade.Pen().SetStyle(TPenStyle::psDash);
        facade.Pen().SetWidth(2);
        facade.Line(-0.5f, 9.5f, 60, 9.5f); // pixel centres lie on whole coordinates here
    }
    // Dashes of 12 and gaps of 6 pixels.
    for (int x = 0; x < 48; ++x) {
        const bool dash = x % 18 < 12;
        ASSERT_EQ(qGray(image.pixel(x, 9)) < 128, dash) << x;
    }
}

TEST(VCLCanvasEml, ArcOnTheDevicePathRunsThroughItsRadius)
{
    QImage image = whiteImage(60, 60);
    {
        Canvas canvas(image);
        TVCLCanvasEml facade = gdiFacade(canvas);
        facade.DrawArc(30, 30, 20, 0, 90);
    }
    const QRect box = inkBox(image);
    ASSERT_FALSE(box.isNull());
    // A quarter of the circle: every inked pixel about 20 from the centre.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (colorAt(image, x, y) == clBlack) {
                ASSERT_NEAR(std::hypot(x - 30, y - 30), 20, 1.5) << x << "," << y;
            }
    EXPECT_LE(box.width(), 22);
    EXPECT_LE(box.height(), 22);
}

} // namespace
} // namespace vitralo

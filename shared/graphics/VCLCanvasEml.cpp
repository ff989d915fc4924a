#include "shared/graphics/VCLCanvasEml.h"

#include "platform/canvas/Canvas.h"
#include "platform/errors/Exception.h"
#include "shared/dxf/Dxf.h"
#include "shared/geometry/PlaneGeometry.h"
#include "shared/graphics/GdiPlusPath.h"
#include "shared/graphics/GraphicsRounding.h"
#include "shared/graphics/Img32Canvas.h"
#include "shared/graphics/KVGraphicsGlobal.h"
#include "shared/utils/Rounding.h"
#include "shared/utils/TextUtils.h"

#include <cmath>
#include <numbers>

namespace vitralo {

using graphics::nearInt;

TLibDrawType DefaultLibDrawType = TLibDrawType::ldtGdi;

namespace {

TImg32PenStyle img32Style(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash:
        return TImg32PenStyle::img32psDash;
    case TPenStyle::psDot:
        return TImg32PenStyle::img32psDot;
    case TPenStyle::psDashDot:
        return TImg32PenStyle::img32psDashDot;
    case TPenStyle::psDashDotDot:
        return TImg32PenStyle::img32psDashDotDot;
    case TPenStyle::psClear:
        return TImg32PenStyle::img32psClear;
    default:
        return TImg32PenStyle::img32psSolid;
    }
}

TArrayOfTPointF closedCorners(int X1, int Y1, int X2, int Y2)
{
    auto p = [](int x, int y) { return TPointF {static_cast<float>(x), static_cast<float>(y)}; };
    return {p(X1, Y1), p(X2, Y1), p(X2, Y2), p(X1, Y2)};
}

} // namespace

TVCLCanvasEml::TVCLCanvasEml(TKVGraphicsGlobal* AKVGraphicsGlobal, Canvas* ACanvas, const CanvasRect& ARect, int DPI,
    bool AUseDXF, TLibDrawType ALibDrawType)
{
    Init(AKVGraphicsGlobal, ACanvas, ARect, DPI, AUseDXF, ALibDrawType);
}

TVCLCanvasEml::TVCLCanvasEml(TKVGraphicsGlobal* AKVGraphicsGlobal, Canvas* ACanvas, int AWidth, int AHeight, int DPI,
    bool AUseDXF, TLibDrawType ALibDrawType)
{
    Init(AKVGraphicsGlobal, ACanvas, CanvasRect {0, 0, AWidth, AHeight}, DPI, AUseDXF, ALibDrawType);
}

TVCLCanvasEml::TVCLCanvasEml(TVCLCanvasEml* AVCLCanvas)
{
    Init(AVCLCanvas->FKVGraphicsGlobal, AVCLCanvas->FCanvas, CanvasRect {}, AVCLCanvas->FCanvasDPI, AVCLCanvas->FUseDXF,
        AVCLCanvas->FLibDrawType);
    FParentImg32 = true;
    FImg32 = AVCLCanvas->FImg32;
    FBackgroundColor = AVCLCanvas->FBackgroundColor;
}

TVCLCanvasEml::~TVCLCanvasEml() { ResetBrushBitmap(); }

void TVCLCanvasEml::Init(TKVGraphicsGlobal* AKVGraphicsGlobal, Canvas* ACanvas, const CanvasRect& ARect, int DPI,
    bool AUseDXF, TLibDrawType ALibDrawType)
{
    FKVGraphicsGlobal = AKVGraphicsGlobal;
    FCanvas = ACanvas;
    if (ACanvas && ACanvas->isPicture())
        FLibDrawType = DefaultLibDrawType == TLibDrawType::ldtGdiPlus ? TLibDrawType::ldtGdiPlus : TLibDrawType::ldtGdi;
    else if (ALibDrawType == TLibDrawType::ldtDefault)
        FLibDrawType = DefaultLibDrawType;
    else
        FLibDrawType = ALibDrawType;
    FX = FY = 0;
    FUseDXF = AUseDXF;
    FParentImg32 = false;
    FRect = ARect;
    FBackgroundColor = clWhite;
    FReady = true;
    if (DPI != 0)
        FCanvasDPI = DPI;
    else if (AUseDXF)
        FCanvasDPI = 96;
    else if (ACanvas)
        FCanvasDPI = ACanvas->pixelsPerInchX();
    else
        FCanvasDPI = 96;
    FFontScale = static_cast<float>(FCanvasDPI / 96.0);
    if (AUseDXF) {
        FDXFCanvas = std::make_unique<TPXDXF>();
    } else if (FLibDrawType == TLibDrawType::ldtGdiPlus) {
        if (ACanvas) // the smooth path needs a target to draw on
            FGPCanvas = std::make_unique<TGdiPlusPath>();
    } else if (FLibDrawType == TLibDrawType::ldtImage32 && ARect.width() > 0) {
        // Without a shared companion the bitmap keeps a font cache of its own.
        if (!AKVGraphicsGlobal)
            FOwnFontManager = std::make_unique<TImg32FontManager>();
        TImg32FontManager& fonts = AKVGraphicsGlobal ? AKVGraphicsGlobal->Img32FontManager() : *FOwnFontManager;
        FOwnImg32 = std::make_unique<TImg32Canvas>(ARect, FCanvasDPI, fonts);
        FImg32 = FOwnImg32.get();
        FImg32->BeginUpdate();
    }
    FKVPen = std::make_unique<TVCLPenEml>(*this);
    FKVBrush = std::make_unique<TVCLBrushEml>(*this);
    FKVFont = std::make_unique<TVCLFontEml>(*this);
    FKVFont->SetName(QStringLiteral("Arial"));
    ResetBrushBitmap();
    if (FImg32) {
        SyncPen();
        SyncBrush();
    }
}

bool TVCLCanvasEml::DXFActive()
{
    if (!FUseDXF && FDXFCanvas)
        FDXFCanvas.reset();
    return FDXFCanvas != nullptr;
}

bool TVCLCanvasEml::GdiPlusActive()
{
    if (FLibDrawType != TLibDrawType::ldtGdiPlus)
        FGPCanvas.reset();
    return FGPCanvas != nullptr;
}

void TVCLCanvasEml::SetCanvasDPI(int AValue)
{
    FCanvasDPI = AValue;
    if (FImg32)
        FImg32->SetCanvasDPI(AValue);
}

void TVCLCanvasEml::SyncPen()
{
    FImg32->SetPenWidth(FKVPen->Width());
    FImg32->SetPenRGBColor(FKVPen->Color());
    FImg32->SetPenStyle(img32Style(FKVPen->Style()));
    FImg32->SetPenMode(FKVPen->Mode() == TPenMode::pmNot ? TImg32PenMode::img32pmNot : TImg32PenMode::img32pmCopy);
}

void TVCLCanvasEml::SyncBrush()
{
    if (FKVBrush->Style() == TBrushStyle::bsClear) {
        FImg32->SetBrushStyle(TImg32BrushStyle::img32bsClear);
    } else {
        FImg32->SetBrushStyle(TImg32BrushStyle::img32btSolid);
        FImg32->SetBrushRGBColor(FKVBrush->Color());
        FImg32->SetBrushAlpha(FKVBrush->Alpha());
    }
}

void TVCLCanvasEml::SyncFont()
{
    FImg32->SetFontRGBColor(FKVFont->Color());
    FImg32->SetFontName(FKVFont->Name());
    FImg32->SetFontSize(FKVFont->Size());
    FImg32->SetVCLFontStyle(FKVFont->Style());
}

// Pen position and device-context values -----------------------------------

QPoint TVCLCanvasEml::PenPos()
{
    if (DXFActive())
        return QPoint(static_cast<int>(RoundTwoStepToInt(FX)), static_cast<int>(RoundTwoStepToInt(FY)));
    if (OnImg32()) {
        const QPointF p = FImg32->PenPos();
        return QPoint(static_cast<int>(RoundTwoStepToInt(p.x())), static_cast<int>(RoundTwoStepToInt(p.y())));
    }
    if (FCanvas)
        return FCanvas->penPos();
    return QPoint(static_cast<int>(RoundTwoStepToInt(FX)), static_cast<int>(RoundTwoStepToInt(FY)));
}

void TVCLCanvasEml::SetPenPos(QPoint AValue)
{
    FX = static_cast<float>(AValue.x());
    FY = static_cast<float>(AValue.y());
    if (FCanvas)
        FCanvas->setPenPos(AValue);
    if (OnImg32())
        FImg32->SetPenPos(AValue.x(), AValue.y());
}

int TVCLCanvasEml::TextFlags() const
{
    if (None() || FLibDrawType == TLibDrawType::ldtImage32 || FDXFCanvas || !FCanvas)
        return 0;
    return FCanvas->textFlags();
}

void TVCLCanvasEml::SetTextFlags(int AValue)
{
    if (None() || FLibDrawType == TLibDrawType::ldtImage32 || DXFActive() || !FCanvas)
        return;
    FCanvas->setTextFlags(AValue);
}

int TVCLCanvasEml::CopyMode() const { return FDXFCanvas || !FCanvas ? 0 : FCanvas->copyMode(); }

void TVCLCanvasEml::SetCopyMode(int AValue)
{
    if (!DXFActive() && FCanvas)
        FCanvas->setCopyMode(AValue);
}

Canvas* TVCLCanvasEml::HandleDC()
{
    if (DXFActive())
        throw Exception(QStringLiteral("TVCLCanvasEml.GetHandle - DXFInitializat=True"));
    return FCanvas;
}

// Lines and shapes -----------------------------------------------------------

void TVCLCanvasEml::MoveTo(float X, float Y)
{
    if (None())
        return;
    FX = X;
    FY = Y;
    if (DXFActive())
        return;
    if (OnImg32())
        FImg32->MoveTo(X, Y);
    else if (FCanvas)
        FCanvas->moveTo(nearInt(X), nearInt(Y));
}

void TVCLCanvasEml::LineTo(float X, float Y)
{
    if (None())
        return;
    if (DXFActive()) {
        FDXFCanvas->DrawLINE(FX, FY, X, Y);
        FX = X;
        FY = Y;
    } else if (GdiPlusActive()) {
        FGPCanvas->SyncPen(FCanvas->pen());
        FGPCanvas->Line(*FCanvas, FX, FY, X, Y);
        FCanvas->moveTo(nearInt(X), nearInt(Y));
        FX = X;
        FY = Y;
    } else if (OnImg32()) {
        SyncPen();
        FImg32->LineTo(X, Y);
    } else if (FCanvas) {
        FCanvas->lineTo(nearInt(X), nearInt(Y));
    }
}

void TVCLCanvasEml::Line(float X1, float Y1, float X2, float Y2)
{
    if (None())
        return;
    if (DXFActive()) {
        FDXFCanvas->DrawLINE(X1, Y1, X2, Y2);
    } else if (GdiPlusActive()) {
        FGPCanvas->SyncPen(FCanvas->pen());
        FGPCanvas->Line(*FCanvas, X1, Y1, X2, Y2);
        FCanvas->moveTo(nearInt(X2), nearInt(Y2));
        FX = X2;
        FY = Y2;
    } else if (OnImg32()) {
        SyncPen();
        FImg32->MoveTo(X1, Y1);
        FImg32->LineTo(X2, Y2);
    } else if (FCanvas) {
        FCanvas->moveTo(nearInt(X1), nearInt(Y1));
        FCanvas->lineTo(nearInt(X2), nearInt(Y2));
    }
}

void TVCLCanvasEml::Line(QPoint P1, QPoint P2) { Line(P1.x(), P1.y(), P2.x(), P2.y()); }

void TVCLCanvasEml::Rectangle(int X1, int Y1, int X2, int Y2)
{
    if (None())
        return;
    if (DXFActive()) {
        FDXFCanvas->DrawPOLYLINE(closedCorners(X1, Y1, X2, Y2), 1);
    } else if (OnImg32()) {
        SyncPen();
        SyncBrush();
        FImg32->Rectangle(X1, Y1, X2, Y2);
    } else if (FCanvas) {
        // Both corners inside: the larger coordinate of each pair grows by one.
        if (X1 > X2)
            ++X1;
        else if (X1 < X2)
            ++X2;
        if (Y1 > Y2)
            ++Y1;
        else if (Y1 < Y2)
            ++Y2;
        FCanvas->rectangle(X1, Y1, X2, Y2);
    }
}

void TVCLCanvasEml::RectangleMinMax(int X1, int Y1, int X2, int Y2)
{
    OrderPair(X1, X2);
    OrderPair(Y1, Y2);
    Rectangle(X1, Y1, X2, Y2);
}

void TVCLCanvasEml::Ellipse(int X1, int Y1, int X2, int Y2)
{
    if (None() || DXFActive())
        return;
    if (GdiPlusActive()) {
        FGPCanvas->SyncBrush(FCanvas->brush());
        FGPCanvas->SyncPen(FCanvas->pen());
        FGPCanvas->Ellipse(*FCanvas, X1, Y1, X2, Y2);
    } else if (OnImg32()) {
        SyncPen();
        SyncBrush();
        FImg32->Ellipse(X1, Y1, X2, Y2);
    } else if (FCanvas) {
        FCanvas->ellipse(X1, Y1, X2, Y2);
    }
}

void TVCLCanvasEml::Circle(double X, double Y, double Radius)
{
    if (None())
        return;
    if (DXFActive())
        FDXFCanvas->DrawCIRCLE(X, Y, Radius);
    else
        Ellipse(nearInt(X - Radius), nearInt(Y - Radius), nearInt(X + Radius), nearInt(Y + Radius));
}

void TVCLCanvasEml::Arc(
    int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4, float XC, float YC, float /*Radius*/)
{
    if (None() || DXFActive())
        return;
    if (GdiPlusActive()) {
        FGPCanvas->SyncPen(FCanvas->pen());
        FGPCanvas->Arc(*FCanvas, X1, Y1, X2, Y2, X3, Y3, X4, Y4, XC, YC);
    } else if (OnImg32()) {
        const double start = AngleOfThreePoints(XC, YC, X4, Y4, XC + 100, YC) * GradeInRadiani;
        const double end = AngleOfThreePoints(XC, YC, X3, Y3, XC + 100, YC) * GradeInRadiani;
        SyncPen();
        FImg32->Arc(X1, Y1, X2, Y2, start, end);
    } else if (FCanvas) {
        FCanvas->arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    }
}

void TVCLCanvasEml::DrawArc(double XC, double YC, double Radius, double StartAngle, double SweepAngle)
{
    if (None() || Radius == 0)
        return;
    if (DXFActive()) {
        FDXFCanvas->DrawARC(XC, YC, Radius, -(StartAngle + SweepAngle), -StartAngle);
    } else if (OnImg32()) {
        TArrayOfTPointF points;
        ArcToPointsF(points, XC, YC, Radius, StartAngle + SweepAngle, -SweepAngle);
        QList<QPointF> line;
        for (const TPointF& p : points)
            line << QPointF(p.X, p.Y);
        SyncPen();
        FImg32->PolylineF(line);
    } else if (FCanvas) {
        const double s = StartAngle - 360 / (2 * std::numbers::pi * Radius);
        TArrayOfTPoint points;
        ArcToPoints(points, XC, YC, Radius, s + SweepAngle, -SweepAngle);
        QList<QPoint> line;
        for (const TPoint& p : points)
            line << QPoint(p.X, p.Y);
        FCanvas->polyline(line);
    }
}

void TVCLCanvasEml::DrawDXFArc(
    double XC, double YC, double Radius, double StartAngle, double SweepAngle, double SAngle, double EAngle)
{
    if (None())
        return;
    if (DXFActive())
        FDXFCanvas->DrawARC(XC, YC, Radius, 360 - EAngle, 360 - SAngle);
    else
        DrawArc(XC, YC, Radius, StartAngle, SweepAngle);
}

void TVCLCanvasEml::Polygon(const QList<QPoint>& Points)
{
    TArrayOfTPointF points;
    for (const QPoint& p : Points)
        points.push_back({static_cast<float>(p.x()), static_cast<float>(p.y())});
    PolygonF(points);
}

void TVCLCanvasEml::PolygonF(const TArrayOfTPointF& Points)
{
    if (None() || Points.size() < 3)
        return;
    if (DXFActive()) {
        FDXFCanvas->DrawPOLYLINE(Points, 1);
    } else if (GdiPlusActive()) {
        FGPCanvas->SyncBrush(FCanvas->brush());
        FGPCanvas->SyncPen(FCanvas->pen());
        FGPCanvas->PolygonF(*FCanvas, Points);
    } else if (OnImg32()) {
        QList<QPointF> points;
        for (const TPointF& p : Points)
            points << QPointF(p.X, p.Y);
        SyncPen();
        SyncBrush();
        FImg32->PolygonF(points);
    } else if (FCanvas) {
        QList<QPoint> points;
        for (const TPointF& p : Points)
            points << QPoint(nearInt(p.X), nearInt(p.Y));
        FCanvas->polygon(points);
    }
}

void TVCLCanvasEml::Polyline(const QList<QPoint>& Points)
{
    if (None() || DXFActive())
        return;
    if (OnImg32()) {
        SyncPen();
        SyncBrush();
        FImg32->Polyline(Points);
    } else if (FCanvas) {
        FCanvas->polyline(Points);
    }
}

void TVCLCanvasEml::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    if (!None() && !DXFActive() && FCanvas)
        FCanvas->chord(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TVCLCanvasEml::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    if (!None() && !DXFActive() && FCanvas)
        FCanvas->pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TVCLCanvasEml::FillRect(const CanvasRect& Rect)
{
    if (!None() && !DXFActive() && FCanvas)
        FCanvas->fillRect(Rect);
}

void TVCLCanvasEml::ClearBackground(TColor AColor)
{
    if (None())
        return;
    FBackgroundColor = AColor;
    if (OnImg32()) {
        FImg32->Clear(AColor);
    } else if (FCanvas && !DXFActive()) {
        CanvasBrush& brush = FCanvas->brush();
        const TColor color = brush.color;
        const TBrushStyle style = brush.style;
        brush.color = AColor;
        brush.style = TBrushStyle::bsSolid;
        FCanvas->fillRect(FRect);
        brush.color = color;
        brush.style = style;
    }
}

TColor TVCLCanvasEml::GetPixel(int X, int Y)
{
    if (None() || DXFActive())
        return 0;
    if (OnImg32())
        return FImg32->GetPixel(X, Y);
    return FCanvas ? FCanvas->pixel(X, Y) : 0;
}

void TVCLCanvasEml::SetPixel(int X, int Y, TColor Value)
{
    if (None() || DXFActive())
        return;
    if (OnImg32())
        FImg32->SetPixel(X, Y, Value);
    else if (FCanvas)
        FCanvas->setPixel(X, Y, Value);
}

// Texts ----------------------------------------------------------------------

void TVCLCanvasEml::TextOut(int X, int Y, const QString& Text)
{
    if (None() || Text.isEmpty())
        return;
    if (DXFActive()) {
        const int size = FKVFont->Size();
        FDXFCanvas->DrawTEXT(X, Y + size, size, Text);
    } else if (OnImg32()) {
        SyncBrush();
        SyncFont();
        FImg32->TextOut(X, Y, Text);
    } else if (FCanvas) {
        FCanvas->textOut(X, Y, Text);
    }
}

void TVCLCanvasEml::TextRect(const CanvasRect& Rect, int X, int Y, const QString& Text)
{
    if (None() || Text.isEmpty() || DXFActive())
        return;
    if (OnImg32()) {
        SyncBrush();
        SyncFont();
        FImg32->TextRect(Rect, X, Y, Text);
    } else if (FCanvas) {
        FCanvas->textRect(Rect, X, Y, Text);
    }
}

int TVCLCanvasEml::TextWidth(const QString& Text)
{
    if (None())
        return 0;
    if (DXFActive())
        return FKVFont->Size() * static_cast<int>(Text.size());
    if (OnImg32()) {
        SyncFont();
        return FImg32->TextWidth(Text);
    }
    return FCanvas ? FCanvas->textWidth(Text) : 0;
}

int TVCLCanvasEml::TextHeight(const QString& Text)
{
    if (None())
        return 0;
    if (DXFActive())
        return nearInt(FKVFont->Size() * 1.5);
    if (OnImg32()) {
        SyncFont();
        return FImg32->TextHeight(Text);
    }
    return FCanvas ? FCanvas->textHeight(Text) : 0;
}

void TVCLCanvasEml::CanvasTextRect(int X, int Y, const QString& S)
{
    const CanvasRect rect {X - 1, Y - 1, X - 1 + TextWidth(S) + 2, Y - 1 + TextHeight(S) + 2};
    TextRect(rect, X, Y, S);
}

float TVCLCanvasEml::FontSizeMul(float AFontSize)
{
    if (None())
        return 0;
    return FCanvasDPI <= 96 ? AFontSize * FFontScale : AFontSize;
}

void TVCLCanvasEml::AfiseazaTextRotit90(int DepXText, int DepYText, const QString& S, bool swCoordonateCentru)
{
    if (None() || DXFActive())
        return;
    if (OnImg32()) {
        SyncFont();
        FImg32->AfiseazaTextRotit90(DepXText, DepYText, S, swCoordonateCentru);
        return;
    }
    if (!FCanvas)
        return;
    const int w = FCanvas->textWidth(S);
    const int h = FCanvas->textHeight(S);
    int x = DepXText;
    int y = DepYText;
    if (swCoordonateCentru) {
        x = static_cast<int>(SafeRoundDouble(DepXText - h / 2.0)) + 1;
        y = static_cast<int>(SafeRoundDouble(DepYText + w / 2.0));
    }
    // A plain face of the canvas font, bold kept, turned by 90 degrees.
    const CanvasFont keep = FCanvas->font();
    CanvasFont& font = FCanvas->font();
    font.name = keep.name.left(31);
    font.style = keep.style & fsBold;
    FCanvas->textOutTurned(x, y, S, 900);
    FCanvas->font() = keep;
}

void TVCLCanvasEml::SetTextAlign(TAlignment Aliniere)
{
    if (None())
        return;
    switch (Aliniere) {
    case TAlignment::taLeftJustify:
        FTextAlign = TTextAlign::Leading;
        break;
    case TAlignment::taRightJustify:
        FTextAlign = TTextAlign::Trailing;
        break;
    case TAlignment::taCenter:
        FTextAlign = TTextAlign::Center;
        break;
    }
    if (DXFActive() || !FCanvas)
        return;
    if (Aliniere == TAlignment::taLeftJustify)
        FCanvas->setTextAlign(FCanvas->textAlign() & ~TA_RIGHT);
    else if (Aliniere == TAlignment::taRightJustify)
        FCanvas->setTextAlign(FCanvas->textAlign() | TA_RIGHT);
}

// The bitmap back-end ---------------------------------------------------------

void TVCLCanvasEml::WriteToCanvas()
{
    if (None() || !OnImg32())
        return;
    FImg32->EndUpdate();
    if (FCanvas)
        FImg32->CopyToDc(*FCanvas);
    FImg32->BeginUpdate();
}

bool TVCLCanvasEml::SaveToFile(const QString& AFileName)
{
    if (None() || !OnImg32())
        return false;
    FImg32->EndUpdate();
    const bool saved = FImg32->SaveToFile(AFileName);
    FImg32->BeginUpdate();
    return saved;
}

bool TVCLCanvasEml::SaveToStream(QIODevice& AStream, const QString& AFormatExt)
{
    if (None() || !OnImg32())
        return false;
    FImg32->EndUpdate();
    const bool saved = FImg32->SaveToStream(AStream, AFormatExt);
    FImg32->BeginUpdate();
    return saved;
}

void TVCLCanvasEml::SetSize(int AWidth, int AHeight, TColor AColor)
{
    FRect = {0, 0, AWidth, AHeight};
    if (FImg32)
        FImg32->SetSize(AWidth, AHeight, AColor);
}

void TVCLCanvasEml::SetRect(const CanvasRect& ARect)
{
    FRect = ARect;
    if (FImg32)
        FImg32->SetRect(ARect);
}

void TVCLCanvasEml::LinieIngrosata(float X, float Y)
{
    if (None())
        return;
    if (OnImg32()) {
        LineTo(X, Y);
        return;
    }
    const TPenStyle style = FKVPen->Style();
    const bool styled = style != TPenStyle::psSolid && style != TPenStyle::psClear;
    if (FCanvasDPI > 96 && styled) {
        // Dashes drawn one by one, so that they keep their length at high resolution.
        const float x0 = FX, y0 = FY;
        const double length = PointDistance(x0, y0, X, Y);
        const auto n = TruncTolerant(length / (5.0 * FCanvasDPI / 96));
        if (n > 0) {
            const float dx = (X - x0) / n;
            const float dy = (Y - y0) / n;
            for (std::int64_t i = 0; i < n; ++i) {
                const float px = x0 + i * dx;
                const float py = y0 + i * dy;
                MoveTo(static_cast<float>(nearInt(px)), static_cast<float>(nearInt(py)));
                LineTo(static_cast<float>(nearInt(px + dx / 3)), static_cast<float>(nearInt(py + dy / 3)));
            }
        }
        FX = X;
        FY = Y;
        if (FCanvas && !DXFActive())
            FCanvas->moveTo(nearInt(X), nearInt(Y));
        return;
    }
    const int width = FKVPen->Width();
    if (style != TPenStyle::psSolid && width > 1) {
        // The platform draws wide pens solid: a styled wide line becomes
        // that many one-pixel styled lines side by side.
        const QPoint from = PenPos();
        FKVPen->SetWidth(1);
        const bool vertical = nearInt(X) == from.x();
        for (int k = 0; k < width; ++k) {
            MoveTo(from.x() + (vertical ? k : 0), from.y() + (vertical ? 0 : k));
            LineTo(X + (vertical ? k : 0), Y + (vertical ? 0 : k));
        }
        FKVPen->SetWidth(width);
        MoveTo(X, Y);
        return;
    }
    LineTo(X, Y);
}

// Image brushes ------------------------------------------------------------

void TVCLCanvasEml::SetBrushBitmap(const QImage& ABmp, const QString& ABmpName)
{
    if (None())
        return;
    FLastBrushBitmap = ABmp;
    FLastBrushBitmapName = ABmpName;
    if (GdiPlusActive())
        FGPCanvas->SetBrushBitmap(ABmp);
    if (!ABmp.isNull())
        SetLastBrushBitmap();
    else
        ResetBrushBitmap();
}

void TVCLCanvasEml::SetBrushImage32(const QImage& AImg32, const QString& ABmpName)
{
    if (None())
        return;
    FLastBrushImg32 = AImg32;
    FLastBrushBitmapName = ABmpName;
    if (OnImg32())
        FImg32->SetBrushImg32(AImg32);
}

void TVCLCanvasEml::SetBrushImage32Offset(QPoint AOffset)
{
    if (!None() && OnImg32())
        FImg32->SetBrushOffSet(AOffset);
}

void TVCLCanvasEml::ResetBrushBitmap()
{
    if (None())
        return;
    FLastBrushBitmap = QImage();
    FLastBrushImg32 = QImage();
    FLastBrushBitmapName.clear();
    if (OnImg32()) {
        FImg32->SetBrushImg32(QImage());
    } else if (FCanvas) {
        if (GdiPlusActive())
            FGPCanvas->ResetBrushBitmap();
        FCanvas->brush().bitmap = QImage();
    }
}

void TVCLCanvasEml::SetLastBrushBitmap()
{
    if (None() || DXFActive())
        return;
    if (OnImg32()) {
        FImg32->SetBrushImg32(FLastBrushImg32);
    } else if (!FLastBrushBitmap.isNull()) {
        if (GdiPlusActive())
            FGPCanvas->SetLastBrushBitmap();
        else if (FCanvas)
            FCanvas->brush().bitmap = FLastBrushBitmap;
    }
}

int TVCLCanvasEml::LastBrushImageWidth()
{
    if (None() || DXFActive())
        return 0;
    if (OnImg32() && !FLastBrushImg32.isNull())
        return FLastBrushImg32.width();
    return FLastBrushBitmap.isNull() ? 0 : FLastBrushBitmap.width();
}

int TVCLCanvasEml::LastBrushImageHeight()
{
    if (None() || DXFActive())
        return 0;
    if (OnImg32() && !FLastBrushImg32.isNull())
        return FLastBrushImg32.height();
    return FLastBrushBitmap.isNull() ? 0 : FLastBrushBitmap.height();
}

bool IsDarkColor(TColor AColor)
{
    const int sum = (AColor & 0xFF) + ((AColor >> 8) & 0xFF) + ((AColor >> 16) & 0xFF);
    return sum < 200;
}

} // namespace vitralo

#include "shared/graphics/GdiPlusPath.h"

#include "platform/canvas/Canvas.h"
#include "shared/geometry/PlaneGeometry.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace vitralo {

namespace {

QRgb opaque(TColor color)
{
    const TColor rgb = color & 0xFFFFFF;
    return qRgba(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, 255);
}

// Smooth drawing on the target with pixel centres on whole coordinates.
class SmoothScope {
public:
    explicit SmoothScope(Canvas& canvas) : FPainter(canvas.painter())
    {
        FPainter.save();
        FPainter.setRenderHint(QPainter::Antialiasing, true);
        FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        FPainter.translate(0.5, 0.5);
    }
    ~SmoothScope() { FPainter.restore(); }
    QPainter& painter() { return FPainter; }

private:
    QPainter& FPainter;
};

} // namespace

TGdiPlusPath::TGdiPlusPath() : FGPPen(QColor::fromRgba(0xFF000000), 1.0) { FGPPen.setCapStyle(Qt::FlatCap); }

void TGdiPlusPath::SyncPen(const CanvasPen& APen)
{
    FGPPen.setWidthF(APen.width);
    FPenColor = opaque(APen.color);
    switch (APen.style) {
    case TPenStyle::psSolid:
        FGPPen.setStyle(Qt::SolidLine);
        break;
    case TPenStyle::psDash:
        FGPPen.setDashPattern({6, 3});
        break;
    case TPenStyle::psDot:
        FGPPen.setDashPattern({3, 3});
        break;
    case TPenStyle::psDashDot:
        FGPPen.setDashPattern({6, 3, 3, 3});
        break;
    case TPenStyle::psDashDotDot:
        FGPPen.setDashPattern({6, 3, 3, 3, 3, 3});
        break;
    case TPenStyle::psClear:
        FGPPen.setStyle(Qt::SolidLine);
        FPenColor = GdiPlusClearMarker;
        break;
    default:
        break; // other styles keep the dashes they had
    }
    FGPPen.setColor(QColor::fromRgba(FPenColor));
}

void TGdiPlusPath::SyncBrush(const CanvasBrush& ABrush)
{
    if (FGPTextureBrush)
        return;
    if (ABrush.style == TBrushStyle::bsClear) {
        FSolidColor = GdiPlusClearMarker;
        FGPHatchBrush.reset();
    } else if (ABrush.style == TBrushStyle::bsCross) {
        // Cross lines in the brush colour on a clear ground.
        FGPHatchBrush = QBrush(QColor::fromRgba(opaque(ABrush.color)), Qt::CrossPattern);
    } else {
        FSolidColor = opaque(ABrush.color);
        FGPHatchBrush.reset();
    }
}

std::optional<QBrush> TGdiPlusPath::FillBrush() const
{
    if (FGPTextureBrush)
        return FGPTextureBrush;
    if (FGPHatchBrush)
        return FGPHatchBrush;
    if (FSolidColor == GdiPlusClearMarker)
        return std::nullopt;
    return QBrush(QColor::fromRgba(FSolidColor));
}

void TGdiPlusPath::Line(Canvas& ACanvas, double X1, double Y1, double X2, double Y2)
{
    if (!Strokes())
        return;
    SmoothScope scope(ACanvas);
    scope.painter().setPen(FGPPen);
    scope.painter().drawLine(QPointF(X1, Y1), QPointF(X2, Y2));
}

void TGdiPlusPath::Ellipse(Canvas& ACanvas, double X1, double Y1, double X2, double Y2)
{
    SmoothScope scope(ACanvas);
    QPainterPath path;
    path.addEllipse(QRectF(X1, Y1, X2 - X1, Y2 - Y1));
    if (const auto brush = FillBrush())
        scope.painter().fillPath(path, *brush);
    if (Strokes())
        scope.painter().strokePath(path, FGPPen);
}

void TGdiPlusPath::PolygonF(Canvas& ACanvas, const TArrayOfTPointF& Points)
{
    QPolygonF polygon;
    for (const TPointF& p : Points)
        polygon << QPointF(p.X, p.Y);
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    path.setFillRule(Qt::OddEvenFill);
    SmoothScope scope(ACanvas);
    if (const auto brush = FillBrush())
        scope.painter().fillPath(path, *brush);
    if (Strokes())
        scope.painter().strokePath(path, FGPPen);
}

void TGdiPlusPath::Arc(
    Canvas& ACanvas, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4, double XC, double YC)
{
    if (!Strokes())
        return;
    try {
        const double start = AngleOfThreePoints(XC, YC, X4, Y4, XC + 100, YC);
        const double sweep = AngleOfThreePoints(XC, YC, X3, Y3, X4, Y4);
        // Angles here run clockwise on the screen; the painter's run the other way.
        const QRectF box(X1, Y1, X2 - X1, Y2 - Y1);
        QPainterPath path;
        path.arcMoveTo(box, -start);
        path.arcTo(box, -start, -sweep);
        SmoothScope scope(ACanvas);
        scope.painter().strokePath(path, FGPPen);
    } catch (const std::exception&) {
        // a failed arc is left out, as the drawing library did
    }
}

void TGdiPlusPath::SetBrushBitmap(const QImage& ABmp)
{
    FLastBrushBitmapStream_GdiPlus.clear();
    QBuffer buffer(&FLastBrushBitmapStream_GdiPlus);
    buffer.open(QIODevice::WriteOnly);
    ABmp.save(&buffer, "BMP");
}

void TGdiPlusPath::SetLastBrushBitmap()
{
    QImage image;
    if (!image.loadFromData(FLastBrushBitmapStream_GdiPlus, "BMP")) {
        ResetBrushBitmap();
        return;
    }
    FGPBrushImage = image;
    FGPTextureBrush = QBrush(image);
}

void TGdiPlusPath::ResetBrushBitmap()
{
    FGPBrushImage.reset();
    FGPTextureBrush.reset();
}

} // namespace vitralo

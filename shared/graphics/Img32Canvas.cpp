#include "shared/graphics/Img32Canvas.h"

#include "platform/canvas/Canvas.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace vitralo {

namespace {

QImage whiteImage(int width, int height)
{
    QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFFFFFFF);
    return image;
}

QList<qreal> patternOf(TImg32PenStyle style)
{
    switch (style) {
    case TImg32PenStyle::img32psSolid:
        return {10, 0};
    case TImg32PenStyle::img32psDash:
        return {10, 5};
    case TImg32PenStyle::img32psDot:
        return {5, 5};
    case TImg32PenStyle::img32psDashDot:
        return {10, 5, 5, 5};
    case TImg32PenStyle::img32psDashDotDot:
        return {10, 5, 5, 5, 5, 5};
    case TImg32PenStyle::img32psClear:
        break;
    }
    return {};
}

// A painter on the image with antialiasing, the way every drawing here starts.
class Img32Painter : public QPainter {
public:
    explicit Img32Painter(QImage& image) : QPainter(&image)
    {
        setRenderHint(QPainter::Antialiasing, true);
        setRenderHint(QPainter::TextAntialiasing, true);
    }
};

} // namespace

QRgb Img32Color(TColor AColor)
{
    const TColor rgb = colorToRgb(AColor);
    return qRgba(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, 255);
}

TImg32Canvas::TImg32Canvas(const CanvasRect& ARect, int ACanvasDPI, TImg32FontManager& AFontManager)
    : FImg32(whiteImage(ARect.width(), ARect.height())), FRect(ARect), FExtFontM(&AFontManager), FCanvasDPI(ACanvasDPI)
{
    SetPenWidth(1);
    UpdateFontCache();
}

QPointF TImg32Canvas::Convert(double X, double Y) const { return {X - FRect.left + 0.5, Y - FRect.top + 0.5}; }

void TImg32Canvas::CopyToDc(Canvas& AHandle) const { AHandle.draw(FRect.left, FRect.top, FImg32); }

void TImg32Canvas::Clear(TColor AColor) { FImg32.fill(Img32Color(AColor)); }

bool TImg32Canvas::SaveToFile(const QString& AFileName) const
{
    return FImg32.save(AFileName, QFileInfo(AFileName).suffix().toUpper().toLatin1().constData());
}

bool TImg32Canvas::SaveToStream(QIODevice& AStream, const QString& AFormatExt) const
{
    QString format = AFormatExt;
    if (format.startsWith('.'))
        format.remove(0, 1);
    return FImg32.save(&AStream, format.toUpper().toLatin1().constData());
}

void TImg32Canvas::SetSize(int AWidth, int AHeight, TColor AColor)
{
    FRect = {0, 0, AWidth, AHeight};
    FImg32 = whiteImage(AWidth, AHeight);
    Clear(AColor);
}

void TImg32Canvas::SetRect(const CanvasRect& ARect)
{
    FRect = ARect;
    FImg32 = whiteImage(ARect.width(), ARect.height());
}

void TImg32Canvas::SetBrushRGBColor(TColor AColor)
{
    FBrushColor = (FBrushColor & 0xFF000000) | (Img32Color(AColor) & 0x00FFFFFF);
}

void TImg32Canvas::SetBrushAlpha(int AValue)
{
    FBrushColor = (FBrushColor & 0x00FFFFFF) | (static_cast<QRgb>(AValue & 0xFF) << 24);
}

void TImg32Canvas::SetBrushStream(QIODevice& AStream)
{
    FBrushRenderer.reset();
    if (AStream.size() < 4)
        return;
    AStream.seek(0);
    QImage image;
    if (image.load(&AStream, nullptr))
        FBrushRenderer = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TImg32Canvas::SetBrushImg32(const QImage& AImg32)
{
    FBrushRenderer.reset();
    if (AImg32.width() > 1)
        FBrushRenderer = AImg32;
}

void TImg32Canvas::SetBrushOffSet(QPoint AOffset)
{
    if (FBrushRenderer)
        FBrushOffset = AOffset;
}

TColor TImg32Canvas::GetPixel(int X, int Y) const
{
    const int x = X - FRect.left, y = Y - FRect.top;
    if (!FImg32.valid(x, y))
        return clInvalid;
    return fromQRgb(FImg32.pixel(x, y));
}

void TImg32Canvas::SetPixel(int X, int Y, TColor Value)
{
    const int x = X - FRect.left, y = Y - FRect.top;
    if (FImg32.valid(x, y))
        FImg32.setPixel(x, y, Img32Color(Value));
}

void TImg32Canvas::FillPath(const QPainterPath& APath)
{
    Img32Painter painter(FImg32);
    QPainterPath path = APath;
    path.setFillRule(Qt::OddEvenFill);
    if (FBrushRenderer) {
        painter.setBrushOrigin(FBrushOffset);
        painter.fillPath(path, QBrush(*FBrushRenderer));
    } else if (FBrushStyle == TImg32BrushStyle::img32btSolid) {
        painter.fillPath(path, QColor::fromRgba(FBrushColor));
    }
}

void TImg32Canvas::StrokePath(const QPainterPath& APath, int AEndStyle)
{
    if (FPenStyle == TImg32PenStyle::img32psClear)
        return;
    Img32Painter painter(FImg32);
    QPen pen(QColor::fromRgba(FPenColor), FPenWidthDPI);
    pen.setCapStyle(AEndStyle == 0 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(2);
    if (FPenStyle != TImg32PenStyle::img32psSolid && FPenWidthDPI > 0) {
        QList<qreal> dashes;
        for (qreal length : FPenPattern)
            dashes << length / FPenWidthDPI;
        pen.setDashPattern(dashes);
    }
    if (FPenMode == TImg32PenMode::img32pmNot)
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.strokePath(APath, pen);
}

void TImg32Canvas::MoveTo(double X, double Y) { FP = Convert(X, Y); }

void TImg32Canvas::LineTo(double X2, double Y2)
{
    const QPointF p = Convert(X2, Y2);
    QPainterPath path(FP);
    path.lineTo(p);
    StrokePath(path, 3);
    FP = p;
}

void TImg32Canvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    QPainterPath path(Convert(X1, Y1));
    path.lineTo(Convert(X2, Y1));
    path.lineTo(Convert(X2, Y2));
    path.lineTo(Convert(X1, Y2));
    path.closeSubpath();
    FillPath(path);
    StrokePath(path, 0);
}

void TImg32Canvas::Ellipse(double X1, double Y1, double X2, double Y2)
{
    QPainterPath path;
    path.addEllipse(QRectF(Convert(X1, Y1), Convert(X2, Y2)).normalized());
    FillPath(path);
    StrokePath(path, 0);
}

QPainterPath TImg32Canvas::PathThrough(const QList<QPointF>& APoints, bool AClosed) const
{
    QPainterPath path(Convert(APoints.front().x(), APoints.front().y()));
    for (qsizetype i = 1; i < APoints.size(); ++i)
        path.lineTo(Convert(APoints[i].x(), APoints[i].y()));
    if (AClosed)
        path.closeSubpath();
    return path;
}

void TImg32Canvas::PolygonF(const QList<QPointF>& APoints)
{
    if (APoints.isEmpty())
        return;
    const QPainterPath path = PathThrough(APoints, true);
    FillPath(path);
    StrokePath(path, 0);
}

void TImg32Canvas::PolylineF(const QList<QPointF>& APoints)
{
    if (!APoints.isEmpty())
        StrokePath(PathThrough(APoints, false), 3);
}

void TImg32Canvas::Polyline(const QList<QPoint>& APoints)
{
    QList<QPointF> points;
    for (const QPoint& p : APoints)
        points << QPointF(p);
    PolylineF(points);
}

void TImg32Canvas::Arc(double X1, double Y1, double X2, double Y2, double StartAngle, double EndAngle)
{
    if (FPenStyle == TImg32PenStyle::img32psClear)
        return;
    const QRectF box = QRectF(Convert(X1, Y1), Convert(X2, Y2)).normalized();
    const double start = StartAngle * 180.0 / std::numbers::pi;
    double sweep = (EndAngle - StartAngle) * 180.0 / std::numbers::pi;
    while (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    Img32Painter painter(FImg32);
    QPen pen(QColor::fromRgba(FPenColor), FPenWidthDPI);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(path, pen);
}

const TFontCacheRec& TImg32Canvas::UpdateFontCache()
{
    return FExtFontM->GetFontCache(FFontName, FFontSize, FFontStyle, FCanvasDPI);
}

int TImg32Canvas::TextWidth(const QString& Text)
{
    const QFont font = UpdateFontCache().FontCache;
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(Text)));
}

int TImg32Canvas::TextHeight(const QString& /*Text*/)
{
    const QFont font = UpdateFontCache().FontCache;
    return static_cast<int>(std::ceil(QFontMetricsF(font).height()));
}

void TImg32Canvas::TextOut(int X, int Y, const QString& Text)
{
    if (Text.isEmpty())
        return;
    const TFontCacheRec& font = UpdateFontCache();
    const int w = TextWidth(Text);
    const int h = TextHeight(Text);
    const int x = X - FRect.left;
    const int b = h + Y - FRect.top;
    Img32Painter painter(FImg32);
    if (FBrushStyle == TImg32BrushStyle::img32btSolid)
        painter.fillRect(QRectF(QPointF(x, b - 1 - h), QPointF(x + w, b + 1)), QColor::fromRgba(FBrushColor));
    if (!font.Valid)
        return;
    painter.setFont(font.FontCache);
    painter.setPen(QColor::fromRgba(FFontColor));
    painter.drawText(QPointF(x, b - 3), Text);
}

void TImg32Canvas::TextRect(const CanvasRect& ARect, int X, int Y, const QString& Text)
{
    const TFontCacheRec& font = UpdateFontCache();
    const int h = TextHeight(Text);
    Img32Painter painter(FImg32);
    const QRect shifted(ARect.left - FRect.left, ARect.top - FRect.top, ARect.width(), ARect.height());
    if (FBrushStyle == TImg32BrushStyle::img32btSolid)
        painter.fillRect(shifted, QColor::fromRgba(FBrushColor));
    if (!font.Valid || Text.isEmpty())
        return;
    const QRectF box(QPointF(X - FRect.left, Y - FRect.top + h - 2),
        QPointF(ARect.right - FRect.left, ARect.bottom - FRect.top + h - 2));
    painter.setFont(font.FontCache);
    painter.setPen(QColor::fromRgba(FFontColor));
    painter.drawText(box, Qt::AlignCenter, Text);
}

void TImg32Canvas::AfiseazaTextRotit90(int DepXText, int DepYText, const QString& Text, bool swCoordonateCentru)
{
    const TFontCacheRec& font = UpdateFontCache();
    const double w = TextWidth(Text);
    const double h = TextHeight(Text);
    const double x0 = DepXText - FRect.left;
    const double y0 = DepYText - FRect.top;
    const QPointF anchor = swCoordonateCentru ? QPointF(x0 + h / 2 - 2, y0 + w / 2) : QPointF(x0, y0 + h);
    Img32Painter painter(FImg32);
    painter.fillRect(
        QRectF(QPointF(anchor.x() - h, anchor.y() - w - 1), QPointF(anchor.x(), anchor.y() + 1)), QColor(Qt::white));
    if (!font.Valid)
        return;
    painter.translate(anchor);
    painter.rotate(-90);
    painter.setFont(font.FontCache);
    painter.setPen(QColor::fromRgba(FFontColor));
    painter.drawText(QPointF(0, 0), Text);
}

void TImg32Canvas::SetPenWidth(double AValue)
{
    FPenWidth = AValue;
    FPenWidthDPI = FPenWidth * FCanvasDPI / 96;
}

void TImg32Canvas::SetPenRGBColor(TColor AValue) { FPenColor = Img32Color(AValue); }

void TImg32Canvas::SetPenStyle(TImg32PenStyle AValue)
{
    FPenStyle = AValue;
    FPenPattern = patternOf(AValue);
}

void TImg32Canvas::SetFontRGBColor(TColor AValue) { FFontColor = Img32Color(AValue); }

void TImg32Canvas::SetVCLFontStyle(TFontStyles AValue)
{
    FVCLFontStyle = AValue;
    FFontStyle = ((AValue & fsBold) ? img32fsBold : 0u) | ((AValue & fsItalic) ? img32fsItalic : 0u) |
        ((AValue & fsUnderline) ? img32fsUnderline : 0u);
}

} // namespace vitralo

#include "platform/canvas/Canvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vitralo {

namespace {

QPainter::CompositionMode compositionOf(TPenMode mode)
{
    using M = QPainter::CompositionMode;
    switch (mode) {
    case TPenMode::pmNot:
        return M::RasterOp_NotDestination;
    case TPenMode::pmNotCopy:
        return M::RasterOp_NotSource;
    case TPenMode::pmMergePenNot:
        return M::RasterOp_SourceOrNotDestination;
    case TPenMode::pmMaskPenNot:
        return M::RasterOp_SourceAndNotDestination;
    case TPenMode::pmMergeNotPen:
        return M::RasterOp_NotSourceOrDestination;
    case TPenMode::pmMaskNotPen:
        return M::RasterOp_NotSourceAndDestination;
    case TPenMode::pmMerge:
        return M::RasterOp_SourceOrDestination;
    case TPenMode::pmNotMerge:
        return M::RasterOp_NotSourceAndNotDestination;
    case TPenMode::pmMask:
        return M::RasterOp_SourceAndDestination;
    case TPenMode::pmNotMask:
        return M::RasterOp_NotSourceOrNotDestination;
    case TPenMode::pmXor:
        return M::RasterOp_SourceXorDestination;
    case TPenMode::pmNotXor:
        return M::RasterOp_NotSourceXorDestination;
    default:
        return M::CompositionMode_SourceOver;
    }
}

// Dash lengths of the original's one-pixel pens.
QList<qreal> dashPattern(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash:
        return {18, 6};
    case TPenStyle::psDot:
        return {3, 3};
    case TPenStyle::psDashDot:
        return {9, 6, 3, 6};
    case TPenStyle::psDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

double angleOf(double cx, double cy, int x, int y) { return std::atan2(-(y - cy), x - cx) * 180.0 / std::numbers::pi; }

} // namespace

QBrush toQBrush(const CanvasBrush& brush)
{
    if (!brush.bitmap.isNull())
        return QBrush(brush.bitmap);
    const QColor color = toQColor(brush.color);
    switch (brush.style) {
    case TBrushStyle::bsClear:
        return Qt::NoBrush;
    case TBrushStyle::bsHorizontal:
        return QBrush(color, Qt::HorPattern);
    case TBrushStyle::bsVertical:
        return QBrush(color, Qt::VerPattern);
    case TBrushStyle::bsFDiagonal:
        return QBrush(color, Qt::FDiagPattern);
    case TBrushStyle::bsBDiagonal:
        return QBrush(color, Qt::BDiagPattern);
    case TBrushStyle::bsCross:
        return QBrush(color, Qt::CrossPattern);
    case TBrushStyle::bsDiagCross:
        return QBrush(color, Qt::DiagCrossPattern);
    case TBrushStyle::bsSolid:
        break;
    }
    return QBrush(color);
}

Canvas::Canvas(QPaintDevice& device, int pixelsPerInch)
    : FOwnPainter(std::make_unique<QPainter>(&device)), FPainter(FOwnPainter.get())
{
    FPpiX = pixelsPerInch > 0 ? pixelsPerInch : device.logicalDpiX();
    FPpiY = pixelsPerInch > 0 ? pixelsPerInch : device.logicalDpiY();
    begin();
}

Canvas::Canvas(QPainter& painter, int pixelsPerInch) : FPainter(&painter)
{
    FPainter->save();
    QPaintDevice* dev = FPainter->device();
    FPpiX = pixelsPerInch > 0 ? pixelsPerInch : (dev ? dev->logicalDpiX() : 96);
    FPpiY = pixelsPerInch > 0 ? pixelsPerInch : (dev ? dev->logicalDpiY() : 96);
    begin();
}

Canvas::~Canvas()
{
    if (FOwnPainter)
        FOwnPainter->end();
    else
        FPainter->restore();
}

void Canvas::begin()
{
    FPainter->setBackgroundMode(Qt::TransparentMode);
    FPainter->setBrushOrigin(0, 0);
}

QPaintDevice* Canvas::device() const { return FPainter->device(); }

bool Canvas::isPicture() const
{
    const QPaintDevice* dev = device();
    return dev && dev->devType() == QInternal::Picture;
}

bool Canvas::applyPenMode()
{
    if (FPen.mode == TPenMode::pmNop)
        return false;
    QPainter::CompositionMode mode = compositionOf(FPen.mode);
    const QPaintEngine* engine = FPainter->paintEngine();
    if (mode != QPainter::CompositionMode_SourceOver && !(engine && engine->hasFeature(QPaintEngine::RasterOpModes)))
        mode = QPainter::CompositionMode_SourceOver; // printers and files only copy
    FPainter->setCompositionMode(mode);
    FPainter->setRenderHint(QPainter::Antialiasing, FAntialiased);
    return true;
}

void Canvas::applyPen()
{
    const TPenStyle style = FPen.style;
    if (style == TPenStyle::psClear) {
        FPainter->setPen(Qt::NoPen);
        return;
    }
    const int width = std::max(1, FPen.width);
    QColor color = toQColor(FPen.color);
    if (FPen.mode == TPenMode::pmBlack)
        color = Qt::black;
    else if (FPen.mode == TPenMode::pmWhite)
        color = Qt::white;
    QPen pen(color, width);
    if (width == 1) {
        // A thin line leaves its last pixel out.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        const QList<qreal> dashes = dashPattern(style);
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
    } else {
        // Wide pens are always solid, with round ends.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    FPainter->setPen(pen);
}

void Canvas::applyBrush()
{
    QBrush brush = toQBrush(FBrush);
    if (brush.style() != Qt::NoBrush && brush.style() != Qt::TexturePattern) {
        if (FPen.mode == TPenMode::pmBlack)
            brush.setColor(Qt::black);
        else if (FPen.mode == TPenMode::pmWhite)
            brush.setColor(Qt::white);
    }
    FPainter->setBrush(brush);
}

bool Canvas::prepare(Shape what)
{
    if (!applyPenMode())
        return false;
    applyPen();
    if (what == Shape::Fill)
        applyBrush();
    else
        FPainter->setBrush(Qt::NoBrush);
    return true;
}

void Canvas::moveTo(int x, int y) { FPenPos = QPoint(x, y); }

void Canvas::lineTo(int x, int y)
{
    const QPoint from = FPenPos;
    FPenPos = QPoint(x, y);
    if (!prepare(Shape::Outline) || FPainter->pen().style() == Qt::NoPen)
        return;
    // Dashed one-pixel pens paint their gaps with the background under a solid brush.
    if (FPen.width <= 1 && !dashPattern(FPen.style).isEmpty() && opaqueBackground()) {
        QPen gap = FPainter->pen();
        gap.setStyle(Qt::SolidLine);
        gap.setColor(toQColor(FBrush.color));
        const QPen dashed = FPainter->pen();
        FPainter->setPen(gap);
        FPainter->drawLine(from, FPenPos);
        FPainter->setPen(dashed);
    }
    FPainter->drawLine(from, FPenPos);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (!prepare(Shape::Fill))
        return;
    const QBrush brush = FPainter->brush();
    const bool outlined = FPainter->pen().style() != Qt::NoPen;
    if (brush.style() != Qt::NoBrush) {
        // Without a pen the fill is one pixel smaller; under a pen the
        // outline covers the rim, so the fill keeps inside it.
        const int inset = outlined ? (std::max(1, FPen.width) + 1) / 2 : 0;
        const int shrink = outlined ? 2 * inset : 1;
        const QRect inner(x1 + inset, y1 + inset, x2 - x1 - shrink, y2 - y1 - shrink);
        if (inner.width() > 0 && inner.height() > 0)
            FPainter->fillRect(inner, brush);
    }
    if (outlined && x2 > x1 && y2 > y1) {
        FPainter->setBrush(Qt::NoBrush);
        if (x2 - x1 == 1)
            FPainter->drawLine(QPoint(x1, y1), QPoint(x1, y2)); // a flat-ended line leaves its end out
        else if (y2 - y1 == 1)
            FPainter->drawLine(QPoint(x1, y1), QPoint(x2, y1));
        else
            FPainter->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
}

void Canvas::fillRect(const CanvasRect& r)
{
    if (r.isEmpty())
        return;
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->fillRect(QRect(r.left, r.top, r.width(), r.height()), toQBrush(FBrush));
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    if (!prepare(Shape::Fill))
        return;
    FPainter->drawEllipse(QRectF(QPointF(x1, y1), QPointF(x2 - 1, y2 - 1)).normalized());
}

void Canvas::arcLike(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (!prepare(kind == 0 ? Shape::Outline : Shape::Fill))
        return;
    const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2 - 1, y2 - 1)).normalized();
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    const double start = angleOf(cx, cy, x3, y3);
    double span = angleOf(cx, cy, x4, y4) - start;
    while (span <= 0)
        span += 360;
    const int a = static_cast<int>(std::nearbyint(start * 16));
    const int s = static_cast<int>(std::nearbyint(span * 16));
    if (kind == 0)
        FPainter->drawArc(box, a, s);
    else if (kind == 1)
        FPainter->drawChord(box, a, s);
    else
        FPainter->drawPie(box, a, s);
}

void Canvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    arcLike(0, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    arcLike(1, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    arcLike(2, x1, y1, x2, y2, x3, y3, x4, y4);
}

void Canvas::polygon(const QList<QPoint>& points)
{
    if (points.size() < 2 || !prepare(Shape::Fill))
        return;
    FPainter->drawPolygon(points.constData(), static_cast<int>(points.size()), Qt::OddEvenFill);
}

void Canvas::polyline(const QList<QPoint>& points)
{
    if (points.size() < 2 || !prepare(Shape::Outline))
        return;
    FPainter->drawPolyline(points.constData(), static_cast<int>(points.size()));
}

QFont Canvas::qfont() const
{
    QFont f(FFont.name);
    f.setPixelSize(std::max(1, mulDiv(FFont.size, FPpiY, 72)));
    f.setBold(FFont.style & fsBold);
    f.setItalic(FFont.style & fsItalic);
    f.setUnderline(FFont.style & fsUnderline);
    f.setStrikeOut(FFont.style & fsStrikeOut);
    f.setKerning(false);
    return f;
}

int Canvas::textWidth(const QString& text) { return QFontMetrics(qfont(), device()).horizontalAdvance(text); }

int Canvas::textHeight(const QString& /*text*/) { return QFontMetrics(qfont(), device()).height(); }

void Canvas::drawText(QPointF topLeft, const QString& text, int width, int height, int ascent)
{
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->setRenderHint(QPainter::Antialiasing, FAntialiased);
    if (opaqueBackground())
        FPainter->fillRect(QRectF(topLeft, QSizeF(width, height)), toQColor(FBrush.color));
    FPainter->setFont(qfont());
    FPainter->setPen(toQColor(FFont.color));
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawText(QPointF(topLeft.x(), topLeft.y() + ascent), text);
}

namespace {

// The text's top-left corner for a reference point and the alignment bits.
QPoint alignedTopLeft(unsigned align, int x, int y, int width, int height, int ascent)
{
    if ((align & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (align & TA_RIGHT)
        x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= ascent;
    else if (align & TA_BOTTOM)
        y -= height;
    return {x, y};
}

} // namespace

void Canvas::textOut(int x, int y, const QString& text)
{
    const QFontMetrics metrics(qfont(), device());
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const QPoint at = alignedTopLeft(FTextAlign, x, y, w, h, metrics.ascent());
    if (!text.isEmpty())
        drawText(at, text, w, h, metrics.ascent());
    FPenPos = QPoint(x + w, y);
}

void Canvas::textRect(const CanvasRect& r, int x, int y, const QString& text)
{
    const QFontMetrics metrics(qfont(), device());
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    FPainter->save();
    FPainter->setClipRect(QRect(r.left, r.top, std::max(0, r.width()), std::max(0, r.height())), Qt::IntersectClip);
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (FBrush.style != TBrushStyle::bsClear && !r.isEmpty())
        FPainter->fillRect(QRect(r.left, r.top, r.width(), r.height()), toQColor(FBrush.color));
    const QPoint at = alignedTopLeft(FTextAlign, x, y, w, h, metrics.ascent());
    const CanvasBrush keep = FBrush;
    FBrush.style = TBrushStyle::bsClear;
    drawText(at, text, w, h, metrics.ascent());
    FBrush = keep;
    FPainter->restore();
}

void Canvas::textOutTurned(int x, int y, const QString& text, int escapement)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(qfont(), device());
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    QTransform turn;
    turn.translate(x, y);
    turn.rotate(-escapement / 10.0);
    const QPoint at = alignedTopLeft(FTextAlign, 0, 0, w, h, metrics.ascent());
    const CanvasBrush keep = FBrush;
    if (opaqueBackground()) {
        // The cell is filled upright, so that quarter turns fill whole pixels.
        const QPolygonF cell = turn.map(QPolygonF(QRectF(at, QSizeF(w, h))));
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (escapement % 900 == 0) {
            FPainter->fillRect(cell.boundingRect(), toQColor(FBrush.color));
        } else {
            FPainter->setPen(Qt::NoPen);
            FPainter->setBrush(toQColor(FBrush.color));
            FPainter->drawPolygon(cell);
        }
        FBrush.style = TBrushStyle::bsClear;
    }
    FPainter->save();
    FPainter->setTransform(turn, true);
    drawText(at, text, w, h, metrics.ascent());
    FPainter->restore();
    FBrush = keep;
}

TColor Canvas::pixel(int x, int y) const
{
    const QPaintDevice* dev = device();
    if (!dev || dev->devType() != QInternal::Image)
        return clInvalid;
    const auto* image = static_cast<const QImage*>(dev);
    if (!image->valid(x, y))
        return clInvalid;
    return fromQRgb(image->pixel(x, y));
}

void Canvas::setPixel(int x, int y, TColor color)
{
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->fillRect(QRect(x, y, 1, 1), toQColor(color));
}

void Canvas::draw(int x, int y, const QImage& image)
{
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->drawImage(QPoint(x, y), image);
}

} // namespace vitralo

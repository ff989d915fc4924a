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
    : m_ownPainter(std::make_unique<QPainter>(&device)), m_painter(m_ownPainter.get())
{
    m_ppiX = pixelsPerInch > 0 ? pixelsPerInch : device.logicalDpiX();
    m_ppiY = pixelsPerInch > 0 ? pixelsPerInch : device.logicalDpiY();
    begin();
}

Canvas::Canvas(QPainter& painter, int pixelsPerInch) : m_painter(&painter)
{
    m_painter->save();
    QPaintDevice* dev = m_painter->device();
    m_ppiX = pixelsPerInch > 0 ? pixelsPerInch : (dev ? dev->logicalDpiX() : 96);
    m_ppiY = pixelsPerInch > 0 ? pixelsPerInch : (dev ? dev->logicalDpiY() : 96);
    begin();
}

Canvas::~Canvas()
{
    if (m_ownPainter)
        m_ownPainter->end();
    else
        m_painter->restore();
}

void Canvas::begin()
{
    m_painter->setBackgroundMode(Qt::TransparentMode);
    m_painter->setBrushOrigin(0, 0);
}

QPaintDevice* Canvas::device() const { return m_painter->device(); }

bool Canvas::isPicture() const
{
    const QPaintDevice* dev = device();
    return dev && dev->devType() == QInternal::Picture;
}

bool Canvas::applyPenMode()
{
    if (m_pen.mode == TPenMode::pmNop)
        return false;
    QPainter::CompositionMode mode = compositionOf(m_pen.mode);
    const QPaintEngine* engine = m_painter->paintEngine();
    if (mode != QPainter::CompositionMode_SourceOver && !(engine && engine->hasFeature(QPaintEngine::RasterOpModes)))
        mode = QPainter::CompositionMode_SourceOver; // printers and files only copy
    m_painter->setCompositionMode(mode);
    m_painter->setRenderHint(QPainter::Antialiasing, m_antialiased);
    return true;
}

void Canvas::applyPen()
{
    const TPenStyle style = m_pen.style;
    if (style == TPenStyle::psClear) {
        m_painter->setPen(Qt::NoPen);
        return;
    }
    const int width = std::max(1, m_pen.width);
    QColor color = toQColor(m_pen.color);
    if (m_pen.mode == TPenMode::pmBlack)
        color = Qt::black;
    else if (m_pen.mode == TPenMode::pmWhite)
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
    m_painter->setPen(pen);
}

void Canvas::applyBrush()
{
    QBrush brush = toQBrush(m_brush);
    if (brush.style() != Qt::NoBrush && brush.style() != Qt::TexturePattern) {
        if (m_pen.mode == TPenMode::pmBlack)
            brush.setColor(Qt::black);
        else if (m_pen.mode == TPenMode::pmWhite)
            brush.setColor(Qt::white);
    }
    m_painter->setBrush(brush);
}

bool Canvas::prepare(Shape what)
{
    if (!applyPenMode())
        return false;
    applyPen();
    if (what == Shape::Fill)
        applyBrush();
    else
        m_painter->setBrush(Qt::NoBrush);
    return true;
}

void Canvas::moveTo(int x, int y) { m_penPos = QPoint(x, y); }

void Canvas::lineTo(int x, int y)
{
    const QPoint from = m_penPos;
    m_penPos = QPoint(x, y);
    if (!prepare(Shape::Outline) || m_painter->pen().style() == Qt::NoPen)
        return;
    // Dashed one-pixel pens paint their gaps with the background under a solid brush.
    if (m_pen.width <= 1 && !dashPattern(m_pen.style).isEmpty() && opaqueBackground()) {
        QPen gap = m_painter->pen();
        gap.setStyle(Qt::SolidLine);
        gap.setColor(toQColor(m_brush.color));
        const QPen dashed = m_painter->pen();
        m_painter->setPen(gap);
        m_painter->drawLine(from, m_penPos);
        m_painter->setPen(dashed);
    }
    m_painter->drawLine(from, m_penPos);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (!prepare(Shape::Fill))
        return;
    const QBrush brush = m_painter->brush();
    const bool outlined = m_painter->pen().style() != Qt::NoPen;
    if (brush.style() != Qt::NoBrush) {
        // Without a pen the fill is one pixel smaller; under a pen the
        // outline covers the rim, so the fill keeps inside it.
        const int inset = outlined ? (std::max(1, m_pen.width) + 1) / 2 : 0;
        const int shrink = outlined ? 2 * inset : 1;
        const QRect inner(x1 + inset, y1 + inset, x2 - x1 - shrink, y2 - y1 - shrink);
        if (inner.width() > 0 && inner.height() > 0)
            m_painter->fillRect(inner, brush);
    }
    if (outlined && x2 > x1 && y2 > y1) {
        m_painter->setBrush(Qt::NoBrush);
        if (x2 - x1 == 1)
            m_painter->drawLine(QPoint(x1, y1), QPoint(x1, y2)); // a flat-ended line leaves its end out
        else if (y2 - y1 == 1)
            m_painter->drawLine(QPoint(x1, y1), QPoint(x2, y1));
        else
            m_painter->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
}

void Canvas::fillRect(const CanvasRect& r)
{
    if (r.isEmpty())
        return;
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->fillRect(QRect(r.left, r.top, r.width(), r.height()), toQBrush(m_brush));
}

void Canvas::ellipse(int x1, int y1, int x2, int y2)
{
    if (!prepare(Shape::Fill))
        return;
    m_painter->drawEllipse(QRectF(QPointF(x1, y1), QPointF(x2 - 1, y2 - 1)).normalized());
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
        m_painter->drawArc(box, a, s);
    else if (kind == 1)
        m_painter->drawChord(box, a, s);
    else
        m_painter->drawPie(box, a, s);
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
    m_painter->drawPolygon(points.constData(), static_cast<int>(points.size()), Qt::OddEvenFill);
}

void Canvas::polyline(const QList<QPoint>& points)
{
    if (points.size() < 2 || !prepare(Shape::Outline))
        return;
    m_painter->drawPolyline(points.constData(), static_cast<int>(points.size()));
}

QFont Canvas::qfont() const
{
    QFont f(m_font.name);
    f.setPixelSize(std::max(1, mulDiv(m_font.size, m_ppiY, 72)));
    f.setBold(m_font.style & fsBold);
    f.setItalic(m_font.style & fsItalic);
    f.setUnderline(m_font.style & fsUnderline);
    f.setStrikeOut(m_font.style & fsStrikeOut);
    f.setKerning(false);
    return f;
}

int Canvas::textWidth(const QString& text) { return QFontMetrics(qfont(), device()).horizontalAdvance(text); }

int Canvas::textHeight(const QString& /*text*/) { return QFontMetrics(qfont(), device()).height(); }

void Canvas::drawText(QPointF topLeft, const QString& text, int width, int height, int ascent)
{
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setRenderHint(QPainter::Antialiasing, m_antialiased);
    if (opaqueBackground())
        m_painter->fillRect(QRectF(topLeft, QSizeF(width, height)), toQColor(m_brush.color));
    m_painter->setFont(qfont());
    m_painter->setPen(toQColor(m_font.color));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawText(QPointF(topLeft.x(), topLeft.y() + ascent), text);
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
    const QPoint at = alignedTopLeft(m_textAlign, x, y, w, h, metrics.ascent());
    if (!text.isEmpty())
        drawText(at, text, w, h, metrics.ascent());
    m_penPos = QPoint(x + w, y);
}

void Canvas::textRect(const CanvasRect& r, int x, int y, const QString& text)
{
    const QFontMetrics metrics(qfont(), device());
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    m_painter->save();
    m_painter->setClipRect(QRect(r.left, r.top, std::max(0, r.width()), std::max(0, r.height())), Qt::IntersectClip);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_brush.style != TBrushStyle::bsClear && !r.isEmpty())
        m_painter->fillRect(QRect(r.left, r.top, r.width(), r.height()), toQColor(m_brush.color));
    const QPoint at = alignedTopLeft(m_textAlign, x, y, w, h, metrics.ascent());
    const CanvasBrush keep = m_brush;
    m_brush.style = TBrushStyle::bsClear;
    drawText(at, text, w, h, metrics.ascent());
    m_brush = keep;
    m_painter->restore();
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
    const QPoint at = alignedTopLeft(m_textAlign, 0, 0, w, h, metrics.ascent());
    const CanvasBrush keep = m_brush;
    if (opaqueBackground()) {
        // The cell is filled upright, so that quarter turns fill whole pixels.
        const QPolygonF cell = turn.map(QPolygonF(QRectF(at, QSizeF(w, h))));
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (escapement % 900 == 0) {
            m_painter->fillRect(cell.boundingRect(), toQColor(m_brush.color));
        } else {
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(toQColor(m_brush.color));
            m_painter->drawPolygon(cell);
        }
        m_brush.style = TBrushStyle::bsClear;
    }
    m_painter->save();
    m_painter->setTransform(turn, true);
    drawText(at, text, w, h, metrics.ascent());
    m_painter->restore();
    m_brush = keep;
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
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->fillRect(QRect(x, y, 1, 1), toQColor(color));
}

void Canvas::draw(int x, int y, const QImage& image)
{
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->drawImage(QPoint(x, y), image);
}

} // namespace vitralo

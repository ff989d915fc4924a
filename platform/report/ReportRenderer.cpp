#include "platform/report/ReportRenderer.h"

#include "platform/report/Barcode.h"
#include "platform/report/ReportObjectType.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace vitralo {
namespace {

constexpr double kMmPerInch = 25.4;

QFont ItemFont(const TReportFont& f, double dpi, const QPaintDevice* device)
{
    QFont font(f.family);
    // Points are taken at the page's own resolution whatever the device says.
    const double deviceDpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    font.setPointSizeF(f.size * dpi / deviceDpi);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

} // namespace

void PaintReportPage(QPainter& painter, const TPreparedPage& page, const QRectF& target)
{
    const double sx = target.width() / page.width;
    const double sy = target.height() / page.height;
    const double dpi = sx * kMmPerInch;
    auto toDevice = [&](const QRectF& mm) {
        return QRectF(target.left() + mm.left() * sx, target.top() + mm.top() * sy, mm.width() * sx, mm.height() * sy);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TReportItem& item : page.items) {
        const QRectF rect = toDevice(item.rect);
        QPen pen(item.color);
        pen.setWidthF(std::max(item.lineWidth * sx, 1.0));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (item.fill.isValid() && item.kind != TReportObjectKind::Line)
            painter.fillRect(rect, item.fill);
        switch (item.kind) {
        case TReportObjectKind::Text:
            painter.save();
            painter.setClipRect(rect.adjusted(-1, -1, 1, 1));
            painter.setFont(ItemFont(item.font, dpi, painter.device()));
            painter.drawText(rect, static_cast<int>(item.align) | (item.wordWrap ? Qt::TextWordWrap : 0), item.text);
            painter.restore();
            if (item.frame)
                painter.drawRect(rect);
            break;
        case TReportObjectKind::Line:
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case TReportObjectKind::Rectangle:
            painter.drawRect(rect);
            break;
        case TReportObjectKind::Picture:
            if (!item.picture.isNull())
                painter.drawImage(rect, item.picture);
            break;
        case TReportObjectKind::Barcode:
            DrawCode128(painter, rect, item.text, item.showText, item.color);
            break;
        case TReportObjectKind::Custom:
            if (item.type) {
                painter.save();
                item.type->Draw(painter, rect, dpi, item.properties, false);
                painter.restore();
            }
            if (item.frame)
                painter.drawRect(rect);
            break;
        }
    }
    painter.restore();
}

QImage RenderReportPage(const TPreparedPage& page, double dpi)
{
    const int width = std::max(1, static_cast<int>(std::ceil(page.width / kMmPerInch * dpi)));
    const int height = std::max(1, static_cast<int>(std::ceil(page.height / kMmPerInch * dpi)));
    QImage image(width, height, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::llrint(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(painter, page, QRectF(0, 0, page.width / kMmPerInch * dpi, page.height / kMmPerInch * dpi));
    return image;
}

} // namespace vitralo

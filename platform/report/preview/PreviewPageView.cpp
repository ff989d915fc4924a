#include "platform/report/preview/PreviewPageView.h"

#include "platform/report/ReportRenderer.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vitralo {

namespace {
constexpr int kBorder = 8; // grey margin around and between the pages

int Pixels(double size) { return static_cast<int>(std::ceil(size)); }
} // namespace

TPreviewPageView::TPreviewPageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);
}

int TPreviewPageView::Margin() { return kBorder; }

int TPreviewPageView::PagesAcross(double pageWidth, int viewWidth)
{
    const int step = Pixels(pageWidth) + kBorder;
    return step > 0 ? std::max(1, (viewWidth - kBorder) / step) : 1;
}

QSizeF TPreviewPageView::PageSizeAt100(const TPreparedPage& page) const
{
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return QSizeF(page.width / 25.4 * dpi, page.height / 25.4 * dpi);
}

void TPreviewPageView::SetPages(std::vector<const TPreparedPage*> pages, double zoom)
{
    FPages = std::move(pages);
    FZoom = zoom;
    int width = kBorder;
    int height = 0;
    for (const TPreparedPage* page : FPages) {
        const QSizeF size = PageSizeAt100(*page) * zoom;
        width += Pixels(size.width()) + kBorder;
        height = std::max(height, Pixels(size.height()));
    }
    setFixedSize(std::max(width, 2 * kBorder), height + 2 * kBorder);
    update();
}

void TPreviewPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    double left = kBorder;
    for (const TPreparedPage* page : FPages) {
        const QRectF target(QPointF(left, kBorder), PageSizeAt100(*page) * FZoom);
        left += Pixels(target.width()) + kBorder;
        // Only the pages the repaint reaches are drawn.
        if (!event->rect().intersects(target.toAlignedRect()))
            continue;
        painter.save();
        painter.fillRect(target, Qt::white);
        painter.setClipRect(target);
        PaintReportPage(painter, *page, target);
        painter.restore();
    }
}

} // namespace vitralo

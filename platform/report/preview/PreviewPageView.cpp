#include "platform/report/preview/PreviewPageView.h"

#include "platform/report/ReportRenderer.h"

#include <QPainter>

#include <cmath>

namespace vitralo {

namespace {
constexpr int kBorder = 8; // grey margin around the page
}

TPreviewPageView::TPreviewPageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);
}

QSizeF TPreviewPageView::PageSizeAt100(const TPreparedPage& page) const
{
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return QSizeF(page.width / 25.4 * dpi, page.height / 25.4 * dpi);
}

void TPreviewPageView::SetPage(const TPreparedPage* page, double zoom)
{
    FPage = page;
    FZoom = zoom;
    if (page) {
        const QSizeF size = PageSizeAt100(*page) * zoom;
        setFixedSize(static_cast<int>(std::ceil(size.width())) + 2 * kBorder,
            static_cast<int>(std::ceil(size.height())) + 2 * kBorder);
    } else {
        setFixedSize(2 * kBorder, 2 * kBorder);
    }
    update();
}

void TPreviewPageView::paintEvent(QPaintEvent*)
{
    if (!FPage)
        return;
    QPainter painter(this);
    const QRectF target(QPointF(kBorder, kBorder), PageSizeAt100(*FPage) * FZoom);
    painter.fillRect(target, Qt::white);
    painter.setClipRect(target);
    PaintReportPage(painter, *FPage, target);
}

} // namespace vitralo

#pragma once
// Prepared pages painted on paged devices (PDF writers and printers).
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

namespace vitralo {

inline QPageLayout PageLayoutOf(const TPreparedPage& page)
{
    const bool landscape = page.width > page.height;
    const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Paints pages one after the other on a paged device; the painter's device
// already has the first page's layout.
template <typename Device>
void PaintPages(const TPreparedReport& report, Device& device, QPainter& painter, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        const TPreparedPage& page = report.pages[static_cast<size_t>(i)];
        if (i > from) {
            device.setPageLayout(PageLayoutOf(page));
            device.newPage();
        }
        const QRect full = device.pageLayout().fullRectPixels(device.resolution());
        PaintReportPage(painter, page, QRectF(QPointF(0, 0), QSizeF(full.size())));
    }
}

} // namespace vitralo

#pragma once
// Paints prepared pages on any device: the preview, a printer, a PDF writer,
// an image.
#include "platform/report/PreparedReport.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace vitralo {

// Paints the page into `target` (device pixels of the painter), the page's
// millimetres stretched to fill it.
void PaintReportPage(QPainter& painter, const TPreparedPage& page, const QRectF& target);

// The page as a white image at `dpi` pixels per inch.
QImage RenderReportPage(const TPreparedPage& page, double dpi);

} // namespace vitralo

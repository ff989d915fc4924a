#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;
class QPalette;

namespace vitralo {

// A cell value on one line: every CR LF, then every remaining LF, becomes ", ".
QString OneLineCellText(const QString& text);

// Where a cell text of the given size starts: 2 pixels in from the left,
// 3 from the right, or centred; vertically centred (integer division).
QPoint CellTextOrigin(const QRect& cell, Qt::Alignment alignment, int textWidth, int textHeight);

// Paints one grid cell's text on one line, clipped to the cell less a pixel at
// the top and the bottom. Without colours the palette's highlight (selected)
// or base colours are used.
void DrawGridCellText(QPainter& painter, const QPalette& palette, const QRect& cell, bool selected,
    Qt::Alignment alignment, const QString& text, std::optional<QColor> fontColour = {},
    std::optional<QColor> brushColour = {});

} // namespace vitralo

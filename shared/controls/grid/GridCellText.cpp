#include "shared/controls/grid/GridCellText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace vitralo {

QString OneLineCellText(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    result.replace(QLatin1Char('\n'), QStringLiteral(", "));
    return result;
}

QPoint CellTextOrigin(const QRect& cell, Qt::Alignment alignment, int textWidth, int textHeight)
{
    // Far edges are exclusive, as in the original rectangles.
    const int left = cell.left();
    const int right = cell.left() + cell.width();
    const int top = cell.top();
    const int bottom = cell.top() + cell.height();
    int x = left + 2;
    if (alignment & Qt::AlignRight)
        x = right - textWidth - 3;
    else if (alignment & Qt::AlignHCenter)
        x = (left + right - textWidth) / 2;
    return {x, (top + bottom - textHeight) / 2};
}

void DrawGridCellText(QPainter& painter, const QPalette& palette, const QRect& cell, bool selected,
    Qt::Alignment alignment, const QString& text, std::optional<QColor> fontColour, std::optional<QColor> brushColour)
{
    const QString line = OneLineCellText(text);
    const QFontMetrics metrics(painter.font());
    const QPoint origin = CellTextOrigin(cell, alignment, metrics.horizontalAdvance(line), metrics.height());
    const QColor brush = brushColour ? *brushColour : palette.color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor font = fontColour ? *fontColour : palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect clip = cell.adjusted(0, 1, 0, -1);
    painter.save();
    painter.setClipRect(clip);
    painter.fillRect(clip, brush);
    painter.setPen(font);
    painter.drawText(QPoint(origin.x(), origin.y() + metrics.ascent()), line);
    painter.restore();
}

} // namespace vitralo

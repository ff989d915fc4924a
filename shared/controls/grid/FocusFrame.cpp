#include "shared/controls/grid/FocusFrame.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOption>

namespace vitralo {

void DrawFocusFrame(QPainter& painter, const QRect& rect, const QColor& colour)
{
    QPen dots(colour);
    dots.setCosmetic(true);
    dots.setDashPattern({1, 1});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(dots);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void DrawCellFocusFrame(QPainter& painter, const QStyleOptionViewItem& option, bool selected)
{
    if (option.state & QStyle::State_HasFocus)
        DrawFocusFrame(
            painter, option.rect, option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
}

void DrawFocusFrameWithoutCurrentCell(QAbstractItemView& view, int rowHeight)
{
    QWidget& viewport = *view.viewport();
    if (view.currentIndex().isValid() || !(view.hasFocus() || viewport.hasFocus()))
        return;
    // The colours of the window's state, as the cells get them.
    QStyleOption option;
    option.initFrom(&view);
    QPainter painter(&viewport);
    DrawFocusFrame(painter, QRect(0, 0, viewport.width(), rowHeight), option.palette.color(QPalette::Text));
}

void TFocusFrameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem withoutFocus(option);
    withoutFocus.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, withoutFocus, index);
    DrawCellFocusFrame(*painter, option, (option.state & QStyle::State_Selected) != 0);
}

} // namespace vitralo

#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class QColor;
class QPainter;
class QRect;

namespace vitralo {

// Where the keys go, in the grid or list that has them: a dotted frame just
// inside `rect`, in `colour`, the colour of the text under it. It shows on a
// marked cell as on a plain one, which the styles' own focus frames (a faint
// outline in the highlight colour) do not.
void DrawFocusFrame(QPainter& painter, const QRect& rect, const QColor& colour);

// The frame on the cell `option` paints, when it is the current cell of a
// view that has the keyboard; `selected`: the cell shows as marked.
void DrawCellFocusFrame(QPainter& painter, const QStyleOptionViewItem& option, bool selected);

// A view that has the keyboard but no current cell (it holds no rows) frames
// the place of its first row, `rowHeight` high, across the view: empty, it
// shows as plainly as a full one that the keys are there. Called at the end
// of the view's paint event.
void DrawFocusFrameWithoutCurrentCell(QAbstractItemView& view, int rowHeight);

// Paints the cells of a plain item view as the style does, the current one
// framed as in the data grids instead of with the style's own focus frame.
class TFocusFrameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vitralo

#include "shared/controls/grid/IndicatorColumn.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace vitralo {

namespace {

class TIndicatorHeader : public QHeaderView {
public:
    explicit TIndicatorHeader(QTableView& grid) : QHeaderView(Qt::Vertical, &grid), FGrid(grid)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override { return {IndicatorColumnWidth, QHeaderView::sizeHint().height()}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (FGrid.currentIndex().isValid() && FGrid.currentIndex().row() == logicalIndex) {
            const QPoint centre = rect.center();
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette().color(QPalette::ButtonText));
            painter->drawPolygon(QPolygon({centre + QPoint(-2, -4), centre + QPoint(2, 0), centre + QPoint(-2, 4)}));
        }
        painter->restore();
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QHeaderView::currentChanged(current, previous);
        viewport()->update();
    }

private:
    QTableView& FGrid;
};

} // namespace

void ShowIndicatorColumn(QTableView& grid)
{
    const QHeaderView* old = grid.verticalHeader();
    const int rowHeight = old->defaultSectionSize();
    auto* header = new TIndicatorHeader(grid);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(rowHeight);
    grid.setVerticalHeader(header);
    header->show();
}

} // namespace vitralo

#include "shared/controls/grid/FocusFrameListWidget.h"

#include "shared/controls/grid/FocusFrame.h"

namespace vitralo {

TFocusFrameListWidget::TFocusFrameListWidget(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new TFocusFrameDelegate(this));
}

void TFocusFrameListWidget::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    DrawFocusFrameWithoutCurrentCell(*this, fontMetrics().height() + 4);
}

} // namespace vitralo

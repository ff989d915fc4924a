#include "shared/controls/pages/PageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace vitralo {

namespace {

// The first control of `page` that Tab stops at, in the window's Tab order.
QWidget* PrimulControl(QWidget& page)
{
    // The edit inside a spin box or an editable combo box hands its focus to
    // the box, which the chain meets first.
    for (QWidget* control = page.nextInFocusChain(); control != &page; control = control->nextInFocusChain())
        if (page.isAncestorOf(control) && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            control->focusProxy() == nullptr && control->isVisible() && control->isEnabled())
            return control;
    return nullptr;
}

} // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    // A combo box takes Ctrl+Tab for a letter to search its items for, and
    // the key never reaches the pages: on one of ours, the pages see it first.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (qobject_cast<QComboBox*>(now) != nullptr && isAncestorOf(now))
            now->installEventFilter(this);
    });
}

bool TPageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsPageKey(*static_cast<QKeyEvent*>(event))) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    return QTabWidget::eventFilter(watched, event);
}

void TPageControl::keyPressEvent(QKeyEvent* event)
{
    const int before = currentIndex();
    QTabWidget::keyPressEvent(event);
    if (currentIndex() == before || currentWidget() == nullptr)
        return;
    if (QWidget* control = PrimulControl(*currentWidget()))
        control->setFocus(Qt::TabFocusReason);
}

} // namespace vitralo

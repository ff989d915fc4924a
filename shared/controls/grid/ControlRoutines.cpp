#include "shared/controls/grid/ControlRoutines.h"

#include <QComboBox>
#include <QWidget>

namespace vitralo {

void FocusIfVisible(QWidget* control)
{
    if (!control)
        return;
    // isVisible() is true only when every parent is shown as well.
    if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

void SelectComboItemByText(QComboBox& combo, const QString& text)
{
    if (combo.count() > 0) {
        const int index = combo.findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        combo.setCurrentIndex(index >= 0 ? index : 0);
    }
    emit combo.activated(combo.currentIndex());
}

bool SelectComboItemOrHint(QComboBox& combo, const QString& text, int fallbackIndex)
{
    combo.setToolTip(QString());
    if (combo.count() > 0) {
        const int index = combo.findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index >= 0) {
            combo.setCurrentIndex(index);
        } else {
            combo.setCurrentIndex(fallbackIndex);
            if (fallbackIndex == -1)
                combo.setToolTip(text);
        }
    }
    return combo.currentIndex() >= 0;
}

} // namespace vitralo

#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace vitralo {

// Focuses the control only when it and all its parents are visible and it can take the focus.
void FocusIfVisible(QWidget* control);

// Selects the item equal to the text, or the first item when none; then raises
// the combo's change event (its activated signal), also with an empty list.
void SelectComboItemByText(QComboBox& combo, const QString& text);

// Selects the item equal to the text, else the fallback index; with the
// fallback -1 the text becomes the combo's hint. No change event. True when an
// item ends up selected.
bool SelectComboItemOrHint(QComboBox& combo, const QString& text, int fallbackIndex);

} // namespace vitralo

#pragma once

#include <QKeyEvent>

namespace vitralo {

// Ctrl+Tab or Ctrl+Shift+Tab: the keyboard's way to another page, and out of
// a control that takes Tab for itself.
inline bool IsPageKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && (key.modifiers() & Qt::ControlModifier);
}

} // namespace vitralo

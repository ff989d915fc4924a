#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string>

namespace vitralo::testing {

// Presses the key in the control that has the keyboard, as a person does,
// and lets the window's timers run before the next key. Gives the name of
// the control that has the keyboard afterwards.
inline std::string TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* focus = QApplication::focusWidget()) {
        QTest::keyClick(focus, key, modifiers);
        QTest::qWait(50);
    }
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : "(no focus)";
}

} // namespace vitralo::testing

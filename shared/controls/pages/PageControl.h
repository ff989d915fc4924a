#pragma once

#include "platform/widgets/PageKey.h"

#include <QTabWidget>

namespace vitralo {

// A tab widget whose page turned by the keyboard (Ctrl+Tab, Ctrl+Shift+Tab)
// takes the keyboard to its first control. Qt moves the focus to the new page
// only when it was on the old one, and then not always to its first control;
// from the page titles it stays there, and the next Tab would walk whatever
// follows the titles instead of the page the user chose.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vitralo

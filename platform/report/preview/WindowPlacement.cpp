#include "platform/report/preview/WindowPlacement.h"

#include "platform/ini/MemIniFile.h"

#include <QWidget>

namespace vitralo {

void SaveWindowPlacement(const QWidget& window, const QString& section, TMemIniFile& ini)
{
    const QString w = window.objectName();
    const QRect normal = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    ini.WriteInteger(section, w + QStringLiteral("Top"), normal.top());
    ini.WriteInteger(section, w + QStringLiteral("Left"), normal.left());
    ini.WriteInteger(section, w + QStringLiteral("Width"), normal.width());
    ini.WriteInteger(section, w + QStringLiteral("Height"), normal.height());
    ini.WriteInteger(section, w + QStringLiteral("WindowState"),
        window.isMaximized()       ? 2
            : window.isMinimized() ? 1
                                   : 0);
}

void RestoreWindowPlacement(QWidget& window, const QString& section, const TMemIniFile& ini)
{
    const QString w = window.objectName();
    const int state = ini.ReadInteger(section, w + QStringLiteral("WindowState"), -1);
    // A window kept maximised opens maximised: a size and place given first
    // reach the window manager after the maximising, and win.
    if (state == 2) {
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    const QRect current = window.geometry();
    const int width = ini.ReadInteger(section, w + QStringLiteral("Width"), current.width());
    const int height = ini.ReadInteger(section, w + QStringLiteral("Height"), current.height());
    const int left = ini.ReadInteger(section, w + QStringLiteral("Left"), current.left());
    const int top = ini.ReadInteger(section, w + QStringLiteral("Top"), current.top());
    window.setGeometry(left, top, std::max(width, 100), std::max(height, 100));
    switch (state) {
    case 0:
        window.setWindowState(Qt::WindowNoState);
        break;
    case 1:
        window.setWindowState(Qt::WindowMinimized);
        break;
    default:
        break;
    }
}

} // namespace vitralo

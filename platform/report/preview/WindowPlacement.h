#pragma once
// A window's position, size and state in an ini section, under the keys
// W + "Top", "Left", "Width", "Height", "WindowState" (0 normal, 1 minimised,
// 2 maximised), W being the window's object name.
// TODO(merge): use the shared layout routines once they are on main.
#include <QString>

class QWidget;

namespace vitralo {

class TMemIniFile;

void SaveWindowPlacement(const QWidget& window, const QString& section, TMemIniFile& ini);
void RestoreWindowPlacement(QWidget& window, const QString& section, const TMemIniFile& ini);

} // namespace vitralo

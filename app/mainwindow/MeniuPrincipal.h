#pragma once

#include <QString>

#include <array>
#include <vector>

namespace vitralo {

// One item of the main menu. Items that show an action carry the action's
// name, which is then the command's name; the others are commands under
// their own component name.
struct TElementMeniu {
    QString componenta;
    QString actiune; // empty: a plain menu item
    QString titlu;
    bool separatorInainte = false;
    bool bifabil = false; // a check item, ticked at design
    // The command's stable name: the action's name, else the component's.
    const QString& Comanda() const { return actiune.isEmpty() ? componenta : actiune; }
};

struct TMeniu {
    QString componenta;
    QString titlu;
    std::vector<TElementMeniu> elemente;
};

// The menu bar, menus and items in their order, captions exact.
const std::vector<TMeniu>& MeniulPrincipal();

// The actions that also sit on the tool bar of the orders tab, in order.
const std::vector<QString>& ActiuniBaraComenzi();

// The three tabs of the main window, in their order.
enum class TTabPrincipal { ComNeexec = 0, ComExec = 1, Optimizari = 2 };

// Which of the five menus (in menu-bar order) a tab enables.
std::array<bool, 5> MeniuriActive(TTabPrincipal tab);

} // namespace vitralo

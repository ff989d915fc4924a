#pragma once

#include "app/reports/ComenziRapoarte.h"
#include "app/reports/Raportare.h"

#include <functional>
#include <memory>

class QWidget;

namespace vitralo {

class TApplicationContext;
class TModulRapoarte;

// How the main window lends itself to the report commands: the command
// behind a menu item by the item's name, and the active tab's data read at
// the moment a command runs.
struct TLegaturiMeniu {
    std::function<void(const QString& nume, std::function<void()> comanda)> SeteazaComanda;
    std::function<TTabCurent()> TabCurent;
};

// Makes the report module over the window (its preview window, the one-value
// and check-list dialogs, the message window of the program) and puts every
// command of the "Document" and "Export" menus behind its item. The module
// lives as long as the commands or the returned pointer; the optimisation
// window previews through its Raportare.ProceduraPrevizualizare() and fills
// its Tabele.
std::shared_ptr<TModulRapoarte> ConecteazaComenziRapoarte(
    QWidget& fereastra, TApplicationContext& context, TLegaturiMeniu legaturi);

} // namespace vitralo

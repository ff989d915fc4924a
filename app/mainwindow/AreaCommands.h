#pragma once

// How the program's areas plug into the main window.
//
// The main window (TMain) is built with every menu item, action, tab and
// status panel, but with no area's work behind them: a command nobody has
// set shows MesajComandaIndisponibila. Once the main window and the
// application's windows exist, the program block calls ConnectAreaCommands,
// which calls each area's function below exactly once. An area's function:
//   - sets the command behind each of its items:
//       main.SeteazaComanda("ComandaNoua", [&] { ... });
//     names are the action's name for items that show an action, else the
//     item's component name (see MeniuPrincipal.cpp);
//   - puts its widgets into its tab's page: main.Pagina(TTabPrincipal::...)
//     ->layout()->addWidget(...) (the orders page already holds the tool bar);
//   - hooks its life-cycle steps into main.Evenimente() (loading lists on the
//     first showing, saving grid layouts, steps on a tab change, posting on
//     close, freeing its windows) and keeps its widgets' product-ini values
//     in main.ValoriProdus() (read at creation, written at destruction
//     through Evenimente().salvareValori);
//   - checks rights with main.AreDreptEditareDate() and its kin, and asks the
//     user through context.Prompt(), never through a dialog of its own.
// Objects an area makes here live as children of the main window (or are
// freed from Evenimente().distrugere).

namespace vitralo {

class TApplicationContext;
class TMain;

// Actiuni: ComandaNoua, ModificaComanda, ModificaDataComenzii1,
// ModificadenumireaComenzii1, StergeComenzileselectate1; the orders tab.
void ConnectOrderCommands(TMain& main, TApplicationContext& context);
// The executed orders and executed optimisations tabs.
void ConnectExecutedCommands(TMain& main, TApplicationContext& context);
// Optimizare and Determinatimpoptim1 (the first start runs the latter too,
// when it is set and the stored algorithm is not 1).
void ConnectOptimisationCommands(TMain& main, TApplicationContext& context);
// Document and Export menus (Editareconsumuriexportate1 included).
void ConnectReportCommands(TMain& main, TApplicationContext& context);
// Optiuni: EditareArticole1, EditareTermopane1, EditareStoc1,
// EditareUtilizatori1, Setari1.
void ConnectOptionCommands(TMain& main, TApplicationContext& context);
// PreiaComenzi and PreiaComenziExterne.
void ConnectImportCommands(TMain& main, TApplicationContext& context);
// Arhiveazabazadedate1 and Incarcadatedinarhiva1.
void ConnectArchiveCommands(TMain& main, TApplicationContext& context);

// Each of the above, once.
void ConnectAreaCommands(TMain& main, TApplicationContext& context);

} // namespace vitralo

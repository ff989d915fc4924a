#pragma once

#include "app/mainwindow/MeniuPrincipal.h"
#include "app/mainwindow/ValoriProdus.h"
#include "app/startup/Autentificare.h"
#include "datamodel/rights/UserRights.h"

#include <QDate>
#include <QMainWindow>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;

namespace vitralo {

class TApplicationContext;
class TFormListaMesajeVL;
class TFormSetariVL;

// What the main window needs from outside besides the application context;
// every member has a working default, tests replace them.
struct TOptiuniMain {
    // The login dialog; empty: TFormLogin on the main window.
    TFabricaLogin dialogLogin;
    // Shown when connecting failed; empty: the connection settings dialog.
    std::function<void()> setariConectare;
    // The program's folder (update program, shipped templates); empty: the running program's.
    QString folderProgram;
    // Today's date for the daily update check; empty: the system's.
    std::function<QDate()> azi;
};

// Where the areas of the program hook their work into the main window's life.
// Each list runs in the order the hooks were added.
struct TEvenimenteMain {
    // First showing, before the first-start block: open the area's views and lists.
    std::vector<std::function<void()>> incarcareListe;
    // First showing, after the first-start block: the month lists.
    std::vector<std::function<void()>> incarcareLuni;
    // Tab change and destruction: save the area's grid layouts.
    std::vector<std::function<void()>> salvareGrile;
    // A tab change: the area's own steps for the new tab, before the menus follow it.
    std::vector<std::function<void(TTabPrincipal)>> schimbareTab;
    // Closing the window: post pending edits; false keeps the window open
    // (the edit could not be posted and has said why).
    std::vector<std::function<bool()>> inchidere;
    // After the fillings or unit-types editor closed: reload the glass, spacer and type lists.
    std::vector<std::function<void()>> straturiModificate;
    // Destruction, before the layouts are saved: free the area's windows.
    std::vector<std::function<void()>> distrugere;
    // Destruction: put the widgets' sizes and states into the values written.
    std::vector<std::function<void(TValoriProdus&)>> salvareValori;
};

// The main window "Main": three tabs, the menus and the tool bar over one
// action per command, the status bar, and the visual style. Its creation
// connects the data modules of the context, logs the user in, restores its
// placement and values and seeds the report templates; its first showing
// loads the lists and runs the first-start block and the daily update check;
// its destruction saves layouts and values.
//
// Other areas plug in through SeteazaComanda (the command behind a menu item
// or action), Pagina (a tab's page), Evenimente (the life-cycle hooks) and
// ValoriProdus (the values the product ini keeps for their widgets).
class TMain : public QMainWindow {
    Q_OBJECT
public:
    TMain(TApplicationContext& context, TOptiuniMain optiuni = {}, QWidget* parent = nullptr);
    ~TMain() override;

    TApplicationContext& Context() { return FContext; }

    // False when the database could not be reached.
    bool Conectat() const { return FConectat; }
    // Termination was requested (connection or login gave up, a deleted
    // user): the program ends without further windows or questions.
    bool TerminareCeruta() const { return FTerminare; }
    void CereTerminarea();
    // This instance is closing for good (after a data archive was restored):
    // the first showing and the destruction do nothing then.
    bool swInchidereProgram() const { return FInchidereProgram; }
    void SeteazaInchidereProgram() { FInchidereProgram = true; }

    // The action of a command by its name: the action's name for the items
    // that show an action ("ComandaNoua", "Optimizare", ...), the item's
    // component name for the others ("EditareStoc1", ...). std::out_of_range
    // for a name the menus do not have.
    QAction* Actiune(const QString& nume) const;
    // Puts the command behind the action; until then it says it is not available.
    void SeteazaComanda(const QString& nume, std::function<void()> comanda);
    bool ComandaDisponibila(const QString& nume) const;

    QMenu* Meniu(const QString& componenta) const;
    QTabWidget* PageControl1() const { return FPageControl; }
    // A tab's page; an area adds its widgets to the page's vertical layout.
    QWidget* Pagina(TTabPrincipal tab) const;
    QToolBar* BaraComenzi() const { return FBaraComenzi; }
    QComboBox* cbxWindowStyle() const { return FStil; }
    // StatusBar1's panels 0..2.
    QLabel* PanouStare(int index) const;

    TEvenimenteMain& Evenimente() { return FEvenimente; }
    TValoriProdus& ValoriProdus() { return FValori; }

    // The application's windows, set by the program block once made.
    void SeteazaFerestre(TFormSetariVL* setari, TFormListaMesajeVL* mesaje);
    TFormSetariVL* FereastraSetari() const { return FSetari; }
    TFormListaMesajeVL* FereastraMesaje() const { return FMesaje; }

    // The rights of the logged-in user, read fresh. A user deleted meanwhile
    // has none, and termination is requested.
    bool AreDreptEditareDate() { return AreDrept(TDreptUtilizator::EditareDate); }
    bool AreDreptEditareUtilizatori() { return AreDrept(TDreptUtilizator::EditareUtilizatori); }
    bool AreDreptOptimizare() { return AreDrept(TDreptUtilizator::Optimizare); }
    bool AreDrept(TDreptUtilizator drept);

    // Another start asked for this window: restore it or bring it to the front.
    void AduInFata();

    void PageControl1Change();
    void cbxWindowStyleChange();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConstruiesteFereastra();
    void ConstruiesteMeniuri();
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void CitesteValori();
    void Executa(const QString& nume);
    void RuleazaPrimaPornire();
    QString FolderProgram() const;

    TApplicationContext& FContext;
    TOptiuniMain FOptiuni;
    TEvenimenteMain FEvenimente;
    TValoriProdus FValori;
    std::map<QString, QAction*> FActiuni;
    std::map<QString, std::function<void()>> FComenzi;
    std::map<QString, QMenu*> FMeniuri;

    QTabWidget* FPageControl = nullptr;
    std::vector<QWidget*> FPagini;
    QToolBar* FBaraComenzi = nullptr;
    QComboBox* FStil = nullptr;
    std::vector<QLabel*> FPanouri;
    TFormSetariVL* FSetari = nullptr;
    TFormListaMesajeVL* FMesaje = nullptr;

    bool FConectat = false;
    bool FTerminare = false;
    bool FInchidereProgram = false;
    bool FCreata = false; // the creation ran to its end
    bool FAfisata = false;
};

// The text that stands for a command not yet available in this build.
inline const QString MesajComandaIndisponibila = QStringLiteral("Această comandă nu este încă disponibilă.");

} // namespace vitralo

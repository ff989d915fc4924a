// The "Document" and "Export" menus of the main window, and the "OptiGeam"
// previews of the optimisation window and of the executed-optimisations tab,
// all over one report module.

#include "app/executed/TabComenziExecutate.h"
#include "app/executed/TabOptimizariExecutate.h"
#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/reports/ComenziMeniu.h"
#include "app/reports/ModulRapoarte.h"
#include "app/settings/FormSetariVL.h"
#include "app/settings/PaginaExportConsum.h"
#include "app/startup/ApplicationContext.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QChildEvent>
#include <QComboBox>
#include <QTabWidget>

namespace vitralo {

namespace {

TTabPrincipal TabActiv(const TMain& main) { return static_cast<TTabPrincipal>(main.PageControl1()->currentIndex()); }

// The executed order of the grid's row, as the exports of the second tab take it.
TFisiere ComandaExecutataCurenta(TDataSet& comenzi)
{
    TFisiere comanda;
    comanda.IDCom = -1;
    if (!comenzi.Active() || comenzi.IsEmpty())
        return comanda;
    comanda.IDCom = comenzi.FieldByName(QStringLiteral("ID")).Value().toLongLong();
    comanda.Fisier = comenzi.FieldByName(QStringLiteral("Fisier")).AsString();
    if (TField* cod = comenzi.FindField(QStringLiteral("CodIntern")))
        comanda.CodIntern = cod->AsString();
    comanda.Ales = true;
    return comanda;
}

TTabCurent TabCurent(
    const TMain& main, TApplicationContext& context, TTabComenziInLucru& inLucru, TTabComenziExecutate& executate)
{
    TTabCurent tab;
    switch (TabActiv(main)) {
    case TTabPrincipal::ComNeexec:
        tab.Tab = TTabRapoarte::ComenziInLucru;
        tab.Fisiere = inLucru.Fisiere;
        tab.Panouri = &inLucru.uqDimNeexecV;
        tab.Comenzi = &context.Sql().uqComNeexec;
        break;
    case TTabPrincipal::ComExec:
        tab.Tab = TTabRapoarte::ComenziExecutate;
        tab.Fisiere = executate.FisiereExec();
        tab.Panouri = &executate.uqDimExecV();
        tab.Comenzi = &executate.uqComExecV();
        tab.ComandaCurenta = ComandaExecutataCurenta(executate.uqComExecV());
        break;
    case TTabPrincipal::Optimizari:
        break;
    }
    return tab;
}

// The optimisation windows ("Optimizare", "Determina timp optim") are made
// over the main window by their commands; each previews its plans through
// the report module. A window is seen here when it is polished for showing,
// before any of its buttons can be pressed.
class TLegaturaFerestreOptimizare : public QObject {
public:
    TLegaturaFerestreOptimizare(TMain& main, std::weak_ptr<TModulRapoarte> modul)
        : QObject(&main), FModul(std::move(modul))
    {
        main.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished)
            if (auto* form = qobject_cast<TFormOptiGeam*>(static_cast<QChildEvent*>(event)->child()))
                if (const std::shared_ptr<TModulRapoarte> modul = FModul.lock()) {
                    form->ProceduraPrevizualizare = modul->Raportare.ProceduraPrevizualizare();
                    form->Tabele = &modul->Tabele;
                }
        return QObject::eventFilter(watched, event);
    }

private:
    // The module lives as long as the main window's commands.
    std::weak_ptr<TModulRapoarte> FModul;
};

} // namespace

void ConnectReportCommands(TMain& main, TApplicationContext& context)
{
    auto* inLucru = main.findChild<TTabComenziInLucru*>();
    auto* executate = main.findChild<TTabComenziExecutate*>();
    if (inLucru == nullptr || executate == nullptr)
        return;

    TLegaturiMeniu legaturi;
    legaturi.SeteazaComanda = [&main, inLucru](const QString& nume, std::function<void()> comanda) {
        main.SeteazaComanda(nume, [&main, inLucru, comanda = std::move(comanda)] {
            // A pane typed but not yet posted is posted before the command
            // reads the panes; when it cannot be, the user was told why and
            // nothing runs.
            if (TabActiv(main) == TTabPrincipal::ComNeexec && !inLucru->PosteazaGeamuri())
                return;
            comanda();
        });
    };
    legaturi.TabCurent = [&main, &context, inLucru, executate] {
        return TabCurent(main, context, *inLucru, *executate);
    };
    const std::shared_ptr<TModulRapoarte> modul = ConecteazaComenziRapoarte(main, context, std::move(legaturi));
    // The pane reports read the orders in work until another tab's panes are given.
    modul->DateList.frxDimTermopaneDS.DataSet = &inLucru->uqDimNeexecV;
    // The export format is not stored: it is the settings window's box at each export.
    modul->SetariExport = [&main, citeste = modul->SetariExport] {
        TSetariExportConsum setari = citeste();
        if (const TFormSetariVL* fereastra = main.FereastraSetari())
            setari.FormatExport = fereastra->PaginaExportConsum()->cbxFormatExport->currentText();
        return setari;
    };

    if (auto* optimizari = main.findChild<TTabOptimizariExecutate*>())
        optimizari->PrevizualizeazaOptimizarea = [slab = std::weak_ptr(modul)](
                                                     TOptiGeamBaza& baza, bool afiseazaCoord, bool afiseazaDim) {
            const std::shared_ptr<TModulRapoarte> modul = slab.lock();
            // The report module's tables are those of the process-wide result the tab loads.
            if (!modul || &baza != &modul->Tabele.Baza())
                return;
            modul->Tabele.CreazaTabelToateOptimizarile(afiseazaCoord, afiseazaDim);
            modul->Raportare.PrevizualizeazaRaport(QStringLiteral("OptiGeam"),
                {QStringLiteral("AfiseazaNeAplicatInStoc"), QString(), QStringLiteral("ListaNumereOpti"),
                    modul->Tabele.ListaNumereOpti()});
        };
    new TLegaturaFerestreOptimizare(main, modul);
}

} // namespace vitralo

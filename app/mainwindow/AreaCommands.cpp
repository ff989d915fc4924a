#include "app/mainwindow/AreaCommands.h"

#include "app/editors/FormEditStocGeam.h"
#include "app/editors/FormEditareTermopan.h"
#include "app/editors/FormEditareUmpluturi.h"
#include "app/editors/FormEditareUtilizatori.h"
#include "app/mainwindow/MainForm.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/settings/FormSetariVL.h"
#include "app/startup/ApplicationContext.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutPersistence.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolBar>

namespace vitralo {

namespace {

// The command opens its editor modally when the logged-in user has the right,
// and frees it when it closes; without the right it says so.
template <class TEditor>
void ComandaEditor(TMain& main, TApplicationContext& context, const char* nume, TDreptUtilizator drept,
    const std::vector<std::function<void()>>* dupa = nullptr)
{
    main.SeteazaComanda(QString::fromUtf8(nume), [&main, &context, drept, dupa] {
        if (!main.AreDrept(drept)) {
            context.Prompt().Ask(MesajFaraDrept(drept), QString(), TMsgIcon::None, TMsgButtons::OK);
            return;
        }
        {
            TEditor editor(context.Sql(), context.Prompt(), &main);
            editor.exec();
        }
        if (dupa)
            for (const auto& pas : *dupa)
                pas();
    });
}

} // namespace

void ConnectOptionCommands(TMain& main, TApplicationContext& context)
{
    ComandaEditor<TFormEditareUmpluturi>(
        main, context, "EditareArticole1", TDreptUtilizator::EditareDate, &main.Evenimente().straturiModificate);
    // A unit type made here is offered by the entry panel at once, as the glass codes are.
    ComandaEditor<TFormEditareTermopan>(
        main, context, "EditareTermopane1", TDreptUtilizator::EditareDate, &main.Evenimente().straturiModificate);
    ComandaEditor<TFormEditStocGeam>(main, context, "EditareStoc1", TDreptUtilizator::EditareDate);
    ComandaEditor<TFormEditareUtilizatori>(main, context, "EditareUtilizatori1", TDreptUtilizator::EditareUtilizatori);
    main.SeteazaComanda(QStringLiteral("Setari1"), [&main] {
        if (TFormSetariVL* setari = main.FereastraSetari())
            setari->exec();
    });
}

void ConnectOrderCommands(TMain& main, TApplicationContext& context)
{
    QWidget* pagina = main.Pagina(TTabPrincipal::ComNeexec);
    auto* tab = new TTabComenziInLucru(context.Sql(), context.Prompt(), pagina);
    // The tab takes the page's height below the main window's tool bar.
    static_cast<QBoxLayout*>(pagina->layout())->addWidget(tab, 1);
    // The page holds the main window's tool bar over the same actions.
    tab->ToolBar1->hide();
    tab->ComandaNoua = main.Actiune(QStringLiteral("ComandaNoua"));
    tab->ModificaComanda = main.Actiune(QStringLiteral("ModificaComanda"));
    tab->PreiaComenzi = main.Actiune(QStringLiteral("PreiaComenzi"));
    tab->PreiaComenziExterne = main.Actiune(QStringLiteral("PreiaComenziExterne"));
    tab->Optimizare = main.Actiune(QStringLiteral("Optimizare"));
    tab->Actiuni1 = main.Meniu(QStringLiteral("Actiuni1"));
    tab->AfisareNrGeamuri = [&main](const QString& text) { main.PanouStare(1)->setText(text); };

    main.SeteazaComanda(QStringLiteral("ComandaNoua"), [tab] { tab->ComandaNouaExecute(); });
    main.SeteazaComanda(QStringLiteral("ModificaComanda"), [tab] { tab->ModificaComandaExecute(); });
    main.SeteazaComanda(QStringLiteral("ModificaDataComenzii1"), [tab] { tab->ModificaDataComenzii1Click(); });
    main.SeteazaComanda(
        QStringLiteral("ModificadenumireaComenzii1"), [tab] { tab->ModificadenumireaComenzii1Click(); });
    main.SeteazaComanda(QStringLiteral("StergeComenzileselectate1"), [tab] { tab->StergeComenzileselectate1Click(); });

    TEvenimenteMain& evenimente = main.Evenimente();
    evenimente.incarcareListe.push_back([tab, &main] {
        if (main.ValoriProdus().clbComenzi)
            tab->SetLatimeListaComenzi(*main.ValoriProdus().clbComenzi);
        tab->Deschide();
    });
    evenimente.salvareGrile.push_back([tab] {
        if (tab->uqDimNeexecV.Active())
            SalveazaSetariDbGridImplicit(*tab->dbgDimNeexec->DBGrid());
    });
    evenimente.schimbareTab.push_back([tab](TTabPrincipal pagina) {
        if (pagina != TTabPrincipal::ComNeexec && tab->PanouVizibil())
            tab->btnInchideClick();
    });
    evenimente.inchidere.push_back([tab] { return tab->PosteazaGeamuri(); });
    // New or changed fillings are offered in the entry panel's code combos at once.
    evenimente.straturiModificate.push_back([tab] { tab->IncarcaListeGeamDist(); });
    evenimente.salvareValori.push_back([tab](TValoriProdus& valori) { valori.clbComenzi = tab->LatimeListaComenzi(); });
}

void ConnectAreaCommands(TMain& main, TApplicationContext& context)
{
    ConnectOrderCommands(main, context);
    ConnectExecutedCommands(main, context);
    ConnectOptimisationCommands(main, context);
    ConnectReportCommands(main, context);
    ConnectOptionCommands(main, context);
    ConnectImportCommands(main, context);
    ConnectArchiveCommands(main, context);
}

} // namespace vitralo

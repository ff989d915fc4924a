// "Optimizare": the ticked orders' pieces optimised in the optimisation
// window, and an accepted result booked into the orders.

#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/messages/FormListaMesajeVL.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/optimisation/FormSetariOptiGeam.h"
#include "app/optimisation/ListaGeamuriOpti.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/settings/FormSetariIntfImpl.h"
#include "app/settings/FormSetariVL.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/booking/OptimisationBooking.h"
#include "platform/numerics/DateTime.h"

#include <QSet>

namespace vitralo {

namespace {

void OptimizareExecute(TMain& main, TApplicationContext& context)
{
    if (!main.AreDreptOptimizare())
        return;
    auto* tab = main.findChild<TTabComenziInLucru*>();
    TFormSetariVL* setari = main.FereastraSetari();
    if (tab == nullptr || setari == nullptr)
        return;
    QList<qint64> comenzi;
    for (const TFisiere& comanda : tab->Fisiere)
        if (comanda.Ales)
            comenzi << comanda.IDCom;
    if (comenzi.isEmpty()) {
        context.Prompt().Ask(
            QStringLiteral("Nu este selectata nici o comanda!"), {}, TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    TSqlConnection& conexiune = context.Sql().ucVL;
    const std::vector<TPiesaDeOptimizat> piese = PieseDeOptimizat(conexiune, comenzi);
    TMessageTree* tree = main.FereastraMesaje() ? &main.FereastraMesaje()->Tree() : nullptr;
    if (tree)
        tree->Clear();
    TOptiGeamBaza& baza = context.OptiGeamBazaCurenta();
    QSet<QString> coduri;
    bool acceptat = false;
    {
        TFormOptiGeam form(conexiune, context.Prompt(), context.Shell(), context.Clock(), &main);
        UmpleDimOpti(form.cdsDimOpti(), piese);
        form.Initializari(baza, false, &TFormSetariOptiGeam::ShowAndAppend, tree,
            std::make_shared<TFormSetariIntfImpl>(setari->Setari(), baza, context.Prompt()));
        if (tree && !tree->IsEmpty() && main.FereastraMesaje())
            main.FereastraMesaje()->ShowWithoutWaiting();
        acceptat = form.exec() == QDialog::Accepted;
        // Read before the window goes: its end frees the glass list.
        for (const TGeamOpti& geam : baza.ListaGeamuri)
            coduri << geam.Cod;
    }
    if (!acceptat || coduri.isEmpty())
        return;
    AplicaRezultatOptimizare(conexiune, comenzi, coduri, Now());
    tab->ReincarcaListaComenzi();
}

} // namespace

void ConnectOptimisationCommands(TMain& main, TApplicationContext& context)
{
    main.SeteazaComanda(QStringLiteral("Optimizare"), [&main, &context] { OptimizareExecute(main, context); });
}

} // namespace vitralo

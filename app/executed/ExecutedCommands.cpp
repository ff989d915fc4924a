#include "app/executed/TabComenziExecutate.h"
#include "app/executed/TabOptimizariExecutate.h"
#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/MeniuPrincipal.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/settings/ExportaCNC.h"
#include "app/settings/FormSetariVL.h"
#include "app/startup/ApplicationContext.h"
#include "shared/controls/layout/LayoutPersistence.h"

#include <QCheckBox>
#include <QLayout>
#include <QVBoxLayout>

namespace vitralo {

namespace {

QLayout& AranjarePagina(QWidget& pagina)
{
    if (pagina.layout() == nullptr)
        new QVBoxLayout(&pagina);
    return *pagina.layout();
}

} // namespace

void ConnectExecutedCommands(TMain& main, TApplicationContext& context)
{
    QWidget* paginaComenzi = main.Pagina(TTabPrincipal::ComExec);
    QWidget* paginaOptimizari = main.Pagina(TTabPrincipal::Optimizari);
    auto* comenzi = new TTabComenziExecutate(context, paginaComenzi);
    auto* optimizari = new TTabOptimizariExecutate(context, paginaOptimizari);
    AranjarePagina(*paginaComenzi).addWidget(comenzi);
    AranjarePagina(*paginaOptimizari).addWidget(optimizari);

    optimizari->ExportaCNC = [&main, &context](TOptiGeamBaza& baza) {
        if (TFormSetariVL* setari = main.FereastraSetari())
            ExportaCNC(setari->Setari(), baza, context.Prompt());
    };
    // Orders moved back to work appear in the orders tab at once.
    comenzi->ReincarcaListaComenzi = [&main] {
        if (auto* inLucru = main.findChild<TTabComenziInLucru*>())
            inLucru->ReincarcaComenzile();
    };
    if (main.ValoriProdus().dbgfComExec)
        comenzi->SetInaltimeComenzi(*main.ValoriProdus().dbgfComExec);

    TEvenimenteMain& evenimente = main.Evenimente();
    // A column moved just before a tab change or the closing is kept too.
    evenimente.salvareGrile.push_back([comenzi, optimizari] {
        if (comenzi->uqComExecV().Active())
            SalveazaSetariDBGridFilter(*comenzi->dbgfComExec());
        if (comenzi->uqDimExecV().Active())
            SalveazaSetariDbGridImplicit(*comenzi->dbgDimExec());
        if (optimizari->uqOptimizariV().Active())
            SalveazaSetariDBGridFilter(*optimizari->dbgfOptimizari());
    });
    evenimente.salvareValori.push_back(
        [comenzi](TValoriProdus& valori) { valori.dbgfComExec = comenzi->InaltimeComenzi(); });
    evenimente.incarcareLuni.push_back([comenzi, optimizari] {
        comenzi->ReincarcaLuniComExec();
        optimizari->ReincarcaLuniOptimizari();
    });
    // The cut sheets show coordinates and sizes unless the user chose otherwise last time.
    evenimente.incarcareListe.push_back([&main, optimizari] {
        const TValoriProdus& valori = main.ValoriProdus();
        if (valori.cbxAfiseazaCoord)
            optimizari->cbxAfiseazaCoord()->setChecked(*valori.cbxAfiseazaCoord);
        if (valori.cbxAfiseazaDim)
            optimizari->cbxAfiseazaDim()->setChecked(*valori.cbxAfiseazaDim);
    });
    evenimente.salvareValori.push_back([optimizari](TValoriProdus& valori) {
        valori.cbxAfiseazaCoord = optimizari->cbxAfiseazaCoord()->isChecked();
        valori.cbxAfiseazaDim = optimizari->cbxAfiseazaDim()->isChecked();
    });
    evenimente.schimbareTab.push_back([comenzi, optimizari](TTabPrincipal tab) {
        if (tab == TTabPrincipal::ComExec)
            comenzi->cobxLunaComExecChange();
        else if (tab == TTabPrincipal::Optimizari)
            optimizari->cobxLunaOptimizariChange();
    });
}

} // namespace vitralo

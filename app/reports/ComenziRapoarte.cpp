#include "app/reports/ComenziRapoarte.h"

#include "app/reports/Etichete.h"
#include "app/reports/ModulRapoarte.h"
#include "app/reports/Proforma.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/consumption/Consum.h"
#include "datamodel/messages/MessageTree.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetControlsOff.h"
#include "platform/report/EditTemplate.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/ui/UserPrompt.h"

#include <QDir>
#include <QFileInfo>

namespace vitralo {

namespace {

const QString DimNeexec = QStringLiteral("DimNeexec");
const QString DimExec = QStringLiteral("DimExec");
const QString NrEticheteGoale = QStringLiteral("Nr. etichete goale:");

// Pending pane edits are posted before a report reads the panes.
void PosteazaPanouri(const TTabCurent& tab)
{
    if (tab.Panouri && tab.Panouri->Active())
        tab.Panouri->CheckBrowseMode();
}

// The order a report of the tab is for when only one is ticked (first tab)
// or marked (second tab); empty otherwise. It names a saved copy.
QString ComandaUnica(const TTabCurent& tab)
{
    const TFisiere* unica = nullptr;
    for (const TFisiere& comanda : tab.Fisiere) {
        if (!comanda.Ales)
            continue;
        if (unica)
            return {};
        unica = &comanda;
    }
    return unica ? unica->Fisier : QString();
}

// The pane and order datasets of the two order tabs; null on any other tab
// or with the panes closed.
bool AreDateEtichete(const TTabCurent& tab)
{
    return tab.Tab != TTabRapoarte::Altul && tab.Panouri && tab.Comenzi && tab.Panouri->Active();
}

enum class TCalcul { Pozitie, Comanda, ComenziCumulate, Termopane };

void Calculeaza(TApplicationContext& context, TModulRapoarte& rapoarte, TCalcul calcul, const TArrayOfFisiere& fisiere,
    const QString& tabel)
{
    TDateGeamSQL& sql = context.Sql();
    TConsum consum(TConsumData {sql.uqTemp, sql.uqUmpluturi, sql.uqValuta, context.Cds().cdsConsum}, rapoarte.Mesaje);
    switch (calcul) {
    case TCalcul::Pozitie:
        consum.CalculatieConsumPePozitie(fisiere, tabel);
        break;
    case TCalcul::Comanda:
        consum.CalculatieConsumPeComanda(fisiere, tabel, false);
        break;
    case TCalcul::ComenziCumulate:
        consum.CalculatieConsumPeComanda(fisiere, tabel, true);
        break;
    case TCalcul::Termopane:
        consum.CalculatieConsumPeComandaSiTermopan(fisiere, tabel);
        break;
    }
}

void RaportConsum(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab, TCalcul calcul,
    const QString& raport)
{
    PosteazaPanouri(tab);
    rapoarte.Mesaje.Tree().Clear();
    if (tab.Tab == TTabRapoarte::ComenziInLucru)
        Calculeaza(context, rapoarte, calcul, tab.Fisiere, DimNeexec);
    else if (tab.Tab == TTabRapoarte::ComenziExecutate && tab.Panouri && tab.Panouri->Active())
        Calculeaza(context, rapoarte, calcul, tab.Fisiere, DimExec);
    else
        return; // nothing calculated: the rows of an earlier calculation are not shown as these orders'
    rapoarte.Raportare.PrevizualizeazaRaport(raport, {}, ComandaUnica(tab));
}

void ExportConsum(
    TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab, TCalcul calcul, bool reimprospateaza)
{
    rapoarte.Mesaje.Tree().Clear();
    const TSetariExportConsum setari = rapoarte.SetariExport();
    TDataSet& consum = context.Cds().cdsConsum;
    QStringList scrise;
    auto exporta = [&](const TFisiere& comanda, const QString& tabel) {
        TFisiere element = comanda;
        element.Ales = true;
        Calculeaza(context, rapoarte, calcul, {element}, tabel);
        const QString fisier = ExportaConsum(comanda.Fisier, consum, setari, context.Shell(), rapoarte.Lentrix);
        if (!fisier.isEmpty())
            scrise << QDir::toNativeSeparators(QFileInfo(fisier).path() + QLatin1Char('/') +
                QFileInfo(fisier).completeBaseName() + QStringLiteral(".dbf"));
    };
    if (tab.Tab == TTabRapoarte::ComenziInLucru) {
        for (const TFisiere& comanda : tab.Fisiere) {
            if (!comanda.Ales)
                continue;
            if (reimprospateaza && context.Sql().uqDimNeexec.Active())
                context.Sql().uqDimNeexec.Refresh();
            exporta(comanda, DimNeexec);
        }
    } else if (tab.Tab == TTabRapoarte::ComenziExecutate && !tab.ComandaCurenta.Fisier.isEmpty()) {
        // Without an order in the grid there is nothing to name the file after.
        exporta(tab.ComandaCurenta, DimExec);
    }
    // Where the tables went, which the accounting program reads (lentrix turns each file into one).
    if (!scrise.isEmpty())
        rapoarte.Raportare.Prompt().Ask(
            QStringLiteral("Consumul a fost exportat in:\r\n") + scrise.join(QStringLiteral("\r\n")),
            QStringLiteral("Export consum"), TMsgIcon::Information, TMsgButtons::OK);
}

// The pane reports read the tab's pane view through "DimTermopane", which
// keeps the view it was given last; false when there is none open.
bool LeagaPanouri(TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    PosteazaPanouri(tab);
    if (tab.Tab == TTabRapoarte::Altul || !tab.Panouri)
        return false;
    rapoarte.DateList.frxDimTermopaneDS.DataSet = tab.Panouri;
    return tab.Panouri->Active();
}

void RaportPanouri(TModulRapoarte& rapoarte, const TTabCurent& tab, const QString& raport, const QString& ordine)
{
    if (!LeagaPanouri(rapoarte, tab))
        return;
    TDataSetControlsOff controale(*tab.Panouri);
    if (ordine.isEmpty()) {
        rapoarte.Raportare.PrevizualizeazaRaport(raport, {}, ComandaUnica(tab));
        return;
    }
    const QString inainte = tab.Panouri->IndexFieldNames();
    tab.Panouri->SetIndexFieldNames(ordine);
    try {
        rapoarte.Raportare.PrevizualizeazaRaport(raport, {}, ComandaUnica(tab));
    } catch (...) {
        tab.Panouri->SetIndexFieldNames(inainte);
        throw;
    }
    tab.Panouri->SetIndexFieldNames(inainte);
}

} // namespace

void ListConsumpepozitie(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    RaportConsum(context, rapoarte, tab, TCalcul::Pozitie, QStringLiteral("ConsumPePozitie"));
}

void ListConsumpecomanda(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    RaportConsum(context, rapoarte, tab, TCalcul::Comanda, QStringLiteral("ConsumPeComanda"));
}

void Consumpecomenzicumulate(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    RaportConsum(context, rapoarte, tab, TCalcul::ComenziCumulate, QStringLiteral("ConsumPeComanda"));
}

void Consumpetipuridetermopane(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    RaportConsum(context, rapoarte, tab, TCalcul::Termopane, QStringLiteral("ConsumPeTipuriDeTermopane"));
}

namespace {

// Labels of nothing would be a blank page: the user is told why none is shown.
void NimicAles(TModulRapoarte& rapoarte, const QString& mesaj)
{
    rapoarte.Raportare.Prompt().Ask(mesaj, QStringLiteral("Etichete"), TMsgIcon::Information, TMsgButtons::OK);
}

} // namespace

void ListEtichetetermopan(TModulRapoarte& rapoarte, const TTabCurent& tab, int varianta)
{
    PosteazaPanouri(tab);
    const int goale = rapoarte.Alegeri.ReadValue(NrEticheteGoale, 3);
    if (!AreDateEtichete(tab))
        return;
    TDataSetControlsOff panouri(*tab.Panouri);
    TDataSetControlsOff comenzi(*tab.Comenzi);
    const std::optional<QStringList> tipuri =
        rapoarte.Alegeri.CheckList(ValoriDistincte(*tab.Panouri, {QStringLiteral("DenTermopan")}));
    if (tipuri && tipuri->isEmpty()) {
        NimicAles(rapoarte, QStringLiteral("Nu a fost ales nici un tip de termopan."));
        return;
    }
    CompleteazaEticTerm(*tab.Panouri, *tab.Comenzi, goale, tipuri, rapoarte.DateList.cdsEticTerm);
    rapoarte.Raportare.PrevizualizeazaRaport(
        varianta == 2 ? QStringLiteral("EticheteTermopan2") : QStringLiteral("EticheteTermopan"), {},
        ComandaUnica(tab));
}

void Etichetegeam(TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    PosteazaPanouri(tab);
    const int goale = rapoarte.Alegeri.ReadValue(NrEticheteGoale, 3);
    if (!AreDateEtichete(tab))
        return;
    TDataSetControlsOff panouri(*tab.Panouri);
    const std::optional<QStringList> coduri = rapoarte.Alegeri.CheckList(ValoriDistincte(
        *tab.Panouri, {QStringLiteral("CodGeam1"), QStringLiteral("CodGeam2"), QStringLiteral("CodGeam3")}));
    if (!coduri)
        return;
    if (coduri->isEmpty()) {
        NimicAles(rapoarte, QStringLiteral("Nu a fost ales nici un cod de geam."));
        return;
    }
    CompleteazaEticGeam(*tab.Panouri, *tab.Comenzi, goale, *coduri, rapoarte.DateList.cdsEticGeam);
    rapoarte.Raportare.PrevizualizeazaRaport(QStringLiteral("EticheteGeam"), {}, ComandaUnica(tab));
}

void Dimensiunitermopane(TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    RaportPanouri(rapoarte, tab, QStringLiteral("DimTermopane"), QString());
}

void Dimensiunidistantieri(TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    RaportPanouri(rapoarte, tab, QStringLiteral("DimDistantieri"), QStringLiteral("Fisier;Descriere"));
}

void Proformatermopan(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    if (!LeagaPanouri(rapoarte, tab))
        return;
    TDataSetControlsOff controale(*tab.Panouri);
    try {
        // Every price or none: a failure part way leaves the panes as they were.
        TSqlTransaction tranzactie(context.Sql().ucVL);
        AplicaPreturiProforma(*tab.Panouri, context.Sql().uqTermopane);
        tranzactie.Commit();
    } catch (...) {
        // Rolled back by now: the panes are read again as the database has them.
        if (tab.Panouri->Active()) {
            tab.Panouri->Cancel();
            tab.Panouri->Refresh();
        }
        throw;
    }
    rapoarte.Raportare.PrevizualizeazaRaport(QStringLiteral("ProformaTermopane"), {}, ComandaUnica(tab));
}

void Modificare(TApplicationContext& context, TModulRapoarte& rapoarte)
{
    EditTemplate(context.Shell(), context.Prompt(), rapoarte.Raportare.FisierSablon());
}

void Exportaconsumulcomenziiselectate(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    ExportConsum(context, rapoarte, tab, TCalcul::Pozitie, false);
}

void Exportaconsumulpetermopan(TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    ExportConsum(context, rapoarte, tab, TCalcul::Termopane, true);
}

void Exportaconsumultotalalcomenziiselectate(
    TApplicationContext& context, TModulRapoarte& rapoarte, const TTabCurent& tab)
{
    ExportConsum(context, rapoarte, tab, TCalcul::Comanda, true);
}

} // namespace vitralo

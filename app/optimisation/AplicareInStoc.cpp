#include "app/optimisation/AplicareInStoc.h"

#include "optimisation/model/OptiGeamBaza.h"
#include "optimisation/stream/OptimizareStream.h"
#include "shared/product/IFormSetari.h"

#include <QSet>

namespace vitralo {

namespace {

bool EsteRestNou(const TPasTaiere& nod, const TSetariProfile& setari)
{
    return !nod.Geam && nod.X > 0 && nod.Y > 0 &&
        !EsteRestPierdere(setari.AruncaXsauY, setari.AruncaXsiY, nod.X, nod.Y);
}

// Calls AVisit on every reusable offcut leaf of the sheet's tree, in the order
// the stock numbers them.
template <typename Visit> void PentruFiecareRestNou(TOptimizat& foaie, const TSetariProfile& setari, Visit&& visit)
{
    PentruFiecareNod(foaie.PasTaiere.get(), [&](TPasTaiere& nod) {
        if (EsteRestNou(nod, setari))
            visit(nod);
    });
}

// Writes the numbers the stock gave into the leaves; returns the ones they held.
std::vector<int> ScrieCoduriResturi(TGeamOpti& geam, const std::vector<std::vector<int>>& coduri)
{
    std::vector<int> vechi;
    for (std::size_t i = 0; i < geam.Opti.size() && i < coduri.size(); ++i) {
        std::size_t k = 0;
        PentruFiecareRestNou(geam.Opti[i], geam.Setari, [&](TPasTaiere& nod) {
            vechi.push_back(nod.CodRest);
            if (k < coduri[i].size())
                nod.CodRest = coduri[i][k++];
        });
    }
    return vechi;
}

void RefaCoduriResturi(TGeamOpti& geam, const std::vector<int>& vechi)
{
    std::size_t k = 0;
    for (TOptimizat& foaie : geam.Opti)
        PentruFiecareRestNou(foaie, geam.Setari, [&](TPasTaiere& nod) {
            if (k < vechi.size())
                nod.CodRest = vechi[k++];
        });
}

} // namespace

QString ListaComenziOptimizare(const TGeamOpti& geam)
{
    QStringList comenzi;
    QSet<QString> vazute;
    for (const TOptimizat& foaie : geam.Opti)
        PentruFiecareNod(foaie.PasTaiere.get(), [&](const TPasTaiere& nod) {
            if (nod.Geam && !vazute.contains(nod.Geam->NumeCom.toLower())) {
                vazute.insert(nod.Geam->NumeCom.toLower());
                comenzi << nod.Geam->NumeCom;
            }
        });
    return comenzi.join(QStringLiteral("; "));
}

TPlanGeam PlanulGeamului(const TGeamOpti& geam)
{
    TPlanGeam plan;
    plan.Cod = geam.Cod;
    plan.Denumire = geam.Denumire;
    plan.ColiFolosite = geam.StocColi - geam.ColiRamase;
    plan.Comenzi = ListaComenziOptimizare(geam);
    for (const TOptimizat& o : geam.Opti) {
        TFoaieFolosita& foaie = plan.Foi.emplace_back();
        foaie.Coala = o.Coala;
        foaie.X = o.X;
        foaie.Y = o.Y;
        foaie.CodRest = o.CodRest;
        PentruFiecareNod(o.PasTaiere.get(), [&](const TPasTaiere& nod) {
            if (EsteRestNou(nod, geam.Setari))
                foaie.ResturiNoi.push_back({nod.X, nod.Y});
        });
    }
    return plan;
}

QStringList AplicaOptimizareaInStoc(TSqlConnection& conexiune, TOptiGeamBaza& baza, bool modificaStocul,
    IFormSetari* setari, TDateTime acum, const TRezervaComenzile& rezervaComenzile)
{
    std::vector<TPlanGeam> planuri;
    for (const TGeamOpti& geam : baza.ListaGeamuri)
        planuri.push_back(PlanulGeamului(geam));
    const int nrUltimeiOpti = setari != nullptr ? setari->GetNrUltimeiOpti() : 0;

    // The record holds the numbers given inside the transaction; the glass
    // type keeps its own until the commit.
    const auto scrie = [&](std::size_t index, const TPlanSalvat& salvat, TDateTime data) {
        TGeamOpti& geam = baza.ListaGeamuri[index];
        const int nrOpti = geam.NrOpti;
        const double dataOpti = geam.DataOpti;
        const std::vector<int> vechi = ScrieCoduriResturi(geam, salvat.CoduriResturi);
        geam.NrOpti = salvat.NrOpti;
        geam.DataOpti = data;
        QByteArray inregistrare;
        try {
            WriteOptimizare(inregistrare, geam);
        } catch (...) {
            RefaCoduriResturi(geam, vechi);
            geam.NrOpti = nrOpti;
            geam.DataOpti = dataOpti;
            throw;
        }
        RefaCoduriResturi(geam, vechi);
        geam.NrOpti = nrOpti;
        geam.DataOpti = dataOpti;
        return inregistrare;
    };
    const TAplicareOptimizare rezultat =
        AplicaSiSalveazaOptimizarea(conexiune, planuri, modificaStocul, nrUltimeiOpti, acum, scrie, rezervaComenzile);

    for (std::size_t i = 0; i < baza.ListaGeamuri.size(); ++i) {
        TGeamOpti& geam = baza.ListaGeamuri[i];
        ScrieCoduriResturi(geam, rezultat.Planuri[i].CoduriResturi);
        geam.NrOpti = rezultat.Planuri[i].NrOpti;
        geam.DataOpti = acum;
    }
    if (setari != nullptr && !baza.ListaGeamuri.empty()) {
        setari->SetNrUltimeiOpti(rezultat.NrUltimeiOpti);
        setari->SalveazaSetari();
    }
    return rezultat.Mesaje;
}

} // namespace vitralo

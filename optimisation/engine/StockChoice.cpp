// One run of the optimiser: offcuts from stock as far as the reuse level
// allows, then sheets. Every stock rectangle is searched for the pieces left,
// one is chosen and taken, and the loop goes on until every piece is placed.

#include "optimisation/engine/OptiGeam.h"

#include "optimisation/engine/RunArithmetic.h"
#include "shared/product/MessageTable.h"

#include <algorithm>
#include <cmath>

namespace vitralo {

namespace {

template <typename Lista> std::int64_t SumaBucati(const Lista& ALista)
{
    std::int64_t total = 0;
    for (const auto& e : ALista)
        total += e.NrBuc;
    return total;
}

bool AcelasiGeam(const TDeOptimizat& a, const TDeOptimizat& b)
{
    return a.X == b.X && a.Y == b.Y && a.Descriere == b.Descriere && a.NumeCom == b.NumeCom &&
        a.Descriere2 == b.Descriere2 && a.DenTermopan == b.DenTermopan && a.NrComanda == b.NrComanda &&
        a.NrCrt == b.NrCrt && a.Fata == b.Fata;
}

} // namespace

bool TOptiGeam::ConditieImbunatatire(bool AEsteCoala, std::int64_t AArie) const
{
    const double pierdere = double(Pierd) / double(AArie);
    if (!AEsteCoala)
        return AArie > 4000000 && (NrCap > 1 || pierdere > 0.07);
    return NrCap > 1 || pierdere > 0.07 || (NrCap == 1 && pierdere > 0.04);
}

template <typename Intrare>
bool TOptiGeam::CautaPeIntrare(Intrare& AIntrare, bool AEsteCoala, int APierdereMin, int ATimpMs, int ANrAproxColi)
{
    const std::int64_t arie = std::int64_t(AIntrare.X) * AIntrare.Y;
    const int P = AEsteCoala ? APierdereMin : 0;
    const int t = AEsteCoala
        ? TimpPentruColi(ATimpMs, ANrAproxColi > 15 && FCtx.DirPrimaTaietura == TDirPrimaTaietura::ptIndiferent)
        : TimpPentruRest(ATimpMs, arie);
    SeteazaTimpul(t);

    FreeTImp(ImpTemp, FPool);
    ImpTemp.X = AIntrare.X;
    ImpTemp.Y = AIntrare.Y;
    ImpTemp.Coala = AEsteCoala;
    Pierd = arie;
    NrCap = 1000;
    SupCap = 0;
    SupUtil = 0;
    StergeIndicatorii();

    const TSetariProfile& setari = Baza->ListaGeamuri[std::size_t(FIndexGeamCurent)].Setari;
    if (!IncearcaImpachetareAlternativa(AIntrare.X, AIntrare.Y, AEsteCoala, P, t, setari)) {
        CautaPeDreptunghi(P, false);
        if (Imp.PasImp != nullptr && !swStopOptiComplet && ConditieImbunatatire(AEsteCoala, arie))
            Imbunatateste();
        if (AEsteCoala && !swStopOptiComplet && ANrAproxColi > 15 &&
            FCtx.DirPrimaTaietura == TDirPrimaTaietura::ptIndiferent) {
            FCtx.DirPrimaTaietura = TDirPrimaTaietura::ptOrizontal;
            StergeIndicatorii();
            CautaPeDreptunghi(APierdereMin, false);
            if (Imp.PasImp != nullptr && !swStopOptiComplet && ConditieImbunatatire(true, arie))
                Imbunatateste();
            FCtx.DirPrimaTaietura = TDirPrimaTaietura::ptIndiferent;
        }
    }
    if (swStopOptiComplet)
        return false;
    if (Imp.PasImp != nullptr) {
        AIntrare.SupUtil = SupUtil;
        AIntrare.SupCap = SupCap;
        AIntrare.NrCap = NrCap;
        FreeTImp(AIntrare.Imp, FPool);
        AIntrare.Imp = Imp;
        Imp.PasImp = nullptr;
    }
    return true;
}

template <typename Intrare>
void TOptiGeam::IaDreptunghi(Intrare& AIntrare, bool AEsteCoala, int ACodRest, const QString& ACodCoala)
{
    TOptimizat luat;
    luat.X = AIntrare.X;
    luat.Y = AIntrare.Y;
    luat.Coala = AEsteCoala;
    luat.CodRest = ACodRest;
    luat.CodCoala = ACodCoala;
    AIntrare.NrBuc -= 1;
    StergeIndicatorii();
    luat.PasTaiere = ConvertesteArbore(AIntrare.Imp.PasImp);
    Opti.push_back(std::move(luat));
    DeOpti.erase(
        std::remove_if(DeOpti.begin(), DeOpti.end(), [](const TDeOptimizat& p) { return p.swFolosit; }), DeOpti.end());
    RecalculeazaLatMin();
}

void TOptiGeam::OptiUnGeam(int ANrAproxColi, TGeamOpti& AGeam, int APierdereMin, int ATimpPerCoala,
    int AMaxRefolosireResturi, bool AEstimareTimp)
{
    FStopwatch.Start();
    FswNuMaiExistaColiInStoc = false;
    CitesteSetari(AGeam.Setari);
    Opti.clear();
    DeOpti = AGeam.DeOptiInit;
    RecalculeazaLatMin();
    FreeTImp(Imp, FPool);
    FreeTImp(ImpTemp, FPool);
    if (OnSetLblNrColiOptiCaption)
        OnSetLblNrColiOptiCaption(QStringLiteral("0"));

    TArrayOfTRest resturi;
    TArrayOfTCoala coli;
    // A stop ends the run on many paths; Opti keeps what was taken and every
    // working tree goes back to the pool.
    const TArboriDetinuti arbori(FPool, Imp, ImpTemp, coli, resturi);
    auto dupaLuare = [&](std::int64_t& ATotal, auto& ALista) {
        FreeTImpLista(ALista, FPool);
        ATotal = SumaBucati(ALista);
        if (OnSetLblNrColiOptiCaption)
            OnSetLblNrColiOptiCaption(QString::number(Opti.size()));
        ProceseazaMesaje();
    };

    // Phase 1: offcuts.
    const int R = AGeam.StocColi == 0 ? AMaxRefolosireResturi : AGeam.Setari.RefolosireResturi;
    if (!swDeterminaTimpOptim && (FAreSnapshot || OnGetListaResturi)) {
        if (FAreSnapshot)
            resturi = FSnapshotResturi[std::size_t(FIndexGeamCurent)];
        else
            OnGetListaResturi(AGeam.Cod, resturi);
        std::int64_t total = SumaBucati(resturi);
        const std::int64_t prag = PragResturi(R, total);
        const double thr = double(R) * R / 100;
        const double q = R / 12.0 + 0.1;
        double ultim = 2147483647.0;
        auto arie = [](const TRest& r) { return std::int64_t(r.X) * r.Y; };
        auto deschis = [&](const TRest& r) { return double(arie(r) - r.SupUtil) / double(arie(r)); };
        auto candidat = [&](const TRest& r) {
            if (R >= AMaxRefolosireResturi)
                return r.SupUtil > 0;
            return thr > deschis(r) - r.Vechime / 400.0 && r.SupUtil > 0 && r.NrBuc != 0 &&
                double(r.SupCap) / double(r.SupUtil) <= r.Vechime / 200.0 + q;
        };
        while (!DeOpti.empty() && total > 0 && (total > prag || thr > ultim)) {
            if (swStopOptiComplet)
                return;
            for (TRest& r : resturi)
                r.SupUtil = 0;
            for (TRest& r : resturi) {
                if (r.NrBuc == 0)
                    continue;
                if (swStopOptiComplet || !CautaPeIntrare(r, false, APierdereMin, ATimpPerCoala, ANrAproxColi))
                    return;
            }
            std::size_t b = resturi.size();
            for (std::size_t j = 0; j < resturi.size(); ++j) {
                if (!candidat(resturi[j]))
                    continue;
                if (b == resturi.size()) {
                    b = j;
                    continue;
                }
                const TRest& rb = resturi[b];
                const TRest& rj = resturi[j];
                const double f = (100 - (rj.Vechime - rb.Vechime) / 4.0) / 100;
                const double pierdereB = double(arie(rb) - rb.SupUtil - rb.SupCap);
                const double pierdereJ = double(arie(rj) - rj.SupUtil - rj.SupCap);
                if ((pierdereB > pierdereJ * f && rj.NrCap <= rb.NrCap) || rj.NrCap < rb.NrCap - f)
                    b = j;
            }
            if (b == resturi.size()) {
                FreeTImpLista(resturi, FPool);
                break;
            }
            TRest& ales = resturi[b];
            ultim = deschis(ales);
            if (!(thr > ultim - ales.Vechime / 400.0) && R != AMaxRefolosireResturi) {
                FreeTImpLista(resturi, FPool);
                break;
            }
            IaDreptunghi(ales, false, ales.CodRest, QString());
            dupaLuare(total, resturi);
        }
        resturi.clear();
    }

    // Phase 2: sheets.
    if (swDeterminaTimpOptim || (!FAreSnapshot && !OnGetListaColi)) {
        TCoala standard;
        standard.X = 3250;
        standard.Y = 2250;
        standard.NrBuc = 100;
        coli.push_back(standard);
    } else {
        if (FAreSnapshot)
            coli = FSnapshotColi[std::size_t(FIndexGeamCurent)];
        else
            OnGetListaColi(AGeam.Cod, AGeam.Denumire, AGeam.SursaGeam, coli);
        AGeam.ListaColiIn = coli;
        if (coli.empty())
            return;
    }
    std::int64_t totalColi = SumaBucati(coli);
    for (;;) {
        if (DeOpti.empty()) {
            coli.clear();
            FStopwatch.Stop();
            return;
        }
        if (swStopOptiComplet)
            return;
        for (TCoala& c : coli)
            c.SupUtil = 0;
        bool areColi = false;
        for (TCoala& c : coli) {
            if (c.NrBuc == 0)
                continue;
            areColi = true;
            if (!CautaPeIntrare(c, true, APierdereMin, ATimpPerCoala, ANrAproxColi))
                return;
        }
        if (!areColi) {
            if (DoShowMessage)
                DoShowMessage(QStringLiteral("Nu mai exista coli in stoc!"));
            FswNuMaiExistaColiInStoc = true;
            swStopOptiComplet = true;
            return;
        }
        auto arie = [](const TCoala& c) { return double(std::int64_t(c.X) * c.Y); };
        auto medieCapat = [](const TCoala& c) { return c.NrCap <= 0 ? 0.0 : double(c.SupCap) / c.NrCap; };
        std::size_t b = 0;
        for (std::size_t j = 1; j < coli.size(); ++j) {
            const TCoala& cb = coli[b];
            const TCoala& cj = coli[j];
            const double folositB = double(cb.SupUtil) / arie(cb);
            const double folositJ = double(cj.SupUtil) / arie(cj);
            if (folositJ > folositB || (folositJ == folositB && medieCapat(cj) / arie(cj) > medieCapat(cb) / arie(cb)))
                b = j;
        }
        TCoala& aleasa = coli[b];
        if (aleasa.SupUtil <= 0) {
            const TDeOptimizat piesa = DeOpti.front();
            if (!AEstimareTimp) {
                const QString dim = QString::number(piesa.X) + QLatin1Char('x') + QString::number(piesa.Y);
                AfiseazaMesajOdata(QString(MessageTable(55)).replace(QLatin1String("%s"), dim));
            }
            const auto it = std::find_if(AGeam.DeOptiInit.begin(), AGeam.DeOptiInit.end(),
                [&](const TDeOptimizat& p) { return AcelasiGeam(p, piesa); });
            if (it != AGeam.DeOptiInit.end())
                AGeam.DeOptiInit.erase(it);
            DeOpti.erase(DeOpti.begin());
            SincronizeazaPiesele(); // the minimum side stays as it was
        } else {
            IaDreptunghi(aleasa, true, 0, aleasa.CodCoala);
        }
        dupaLuare(totalColi, coli);
        if (totalColi == 0 && !DeOpti.empty()) {
            FswNuMaiExistaColiInStoc = true;
            swStopOptiComplet = true;
        }
    }
}

} // namespace vitralo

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

// The offcut phase's rule at reuse level R (AMax: the level at which every
// offcut with a layout may be taken).
class TRegulaResturi {
public:
    TRegulaResturi(int R, int AMax) : FR(R), FMax(AMax), FPrag(double(R) * R / 100), FQ(R / 12.0 + 0.1) { }

    // The uncovered share below which an offcut is worth taking.
    double Prag() const { return FPrag; }

    // Share of the offcut its layout leaves uncovered.
    static double Deschis(const TRest& r) { return double(Arie(r) - r.SupUtil) / double(Arie(r)); }

    // The offcut to take among those searched: the least waste, weighed by
    // age, then the fewest offcuts; the list's size when none qualifies.
    std::size_t Alege(const TArrayOfTRest& AResturi) const
    {
        std::size_t b = AResturi.size();
        for (std::size_t j = 0; j < AResturi.size(); ++j) {
            if (!Candidat(AResturi[j]))
                continue;
            if (b == AResturi.size()) {
                b = j;
                continue;
            }
            const TRest& rb = AResturi[b];
            const TRest& rj = AResturi[j];
            const double f = (100 - (rj.Vechime - rb.Vechime) / 4.0) / 100;
            const double pierdereB = double(Arie(rb) - rb.SupUtil - rb.SupCap);
            const double pierdereJ = double(Arie(rj) - rj.SupUtil - rj.SupCap);
            if ((pierdereB > pierdereJ * f && rj.NrCap <= rb.NrCap) || rj.NrCap < rb.NrCap - f)
                b = j;
        }
        return b;
    }

    // The chosen offcut is taken only when its layout covers enough of it.
    bool SeIa(const TRest& r) const { return FPrag > Deschis(r) - r.Vechime / 400.0 || FR == FMax; }

private:
    static std::int64_t Arie(const TRest& r) { return std::int64_t(r.X) * r.Y; }
    bool Candidat(const TRest& r) const
    {
        if (FR >= FMax)
            return r.SupUtil > 0;
        return FPrag > Deschis(r) - r.Vechime / 400.0 && r.SupUtil > 0 && r.NrBuc != 0 &&
            double(r.SupCap) / double(r.SupUtil) <= r.Vechime / 200.0 + FQ;
    }

    int FR;
    int FMax;
    double FPrag;
    double FQ;
};

// The sheet to take among those searched: the largest covered share, then
// the larger average offcut for the sheet's area; the first wins ties.
std::size_t AlegeCoala(const TArrayOfTCoala& AColi)
{
    auto arie = [](const TCoala& c) { return double(std::int64_t(c.X) * c.Y); };
    auto medieCapat = [](const TCoala& c) { return c.NrCap <= 0 ? 0.0 : double(c.SupCap) / c.NrCap; };
    std::size_t b = 0;
    for (std::size_t j = 1; j < AColi.size(); ++j) {
        const TCoala& cb = AColi[b];
        const TCoala& cj = AColi[j];
        const double folositB = double(cb.SupUtil) / arie(cb);
        const double folositJ = double(cj.SupUtil) / arie(cj);
        if (folositJ > folositB || (folositJ == folositB && medieCapat(cj) / arie(cj) > medieCapat(cb) / arie(cb)))
            b = j;
    }
    return b;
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

    // A stop ends the run on many paths; Opti keeps what was taken and every
    // working tree goes back to the pool.
    const TArboriDetinuti arbori(FPool, Imp, ImpTemp);
    const TArgumenteRulare argumente {ANrAproxColi, APierdereMin, ATimpPerCoala, AMaxRefolosireResturi, AEstimareTimp};
    if (OptiResturi(AGeam, argumente))
        OptiColi(AGeam, argumente);
}

template <typename Intrare>
bool TOptiGeam::CautaPeStoc(std::vector<Intrare>& AStoc, bool AEsteCoala, const TArgumenteRulare& A)
{
    for (Intrare& e : AStoc)
        e.SupUtil = 0;
    for (Intrare& e : AStoc) {
        if (e.NrBuc == 0)
            continue;
        if (swStopOptiComplet || !CautaPeIntrare(e, AEsteCoala, A.PierdereMin, A.TimpPerCoala, A.NrAproxColi))
            return false;
    }
    return true;
}

template <typename Intrare> std::int64_t TOptiGeam::DupaLuare(std::vector<Intrare>& AStoc)
{
    FreeTImpLista(AStoc, FPool);
    if (OnSetLblNrColiOptiCaption)
        OnSetLblNrColiOptiCaption(QString::number(Opti.size()));
    ProceseazaMesaje();
    return SumaBucati(AStoc);
}

bool TOptiGeam::OptiResturi(TGeamOpti& AGeam, const TArgumenteRulare& A)
{
    if (swDeterminaTimpOptim || (!FAreSnapshot && !OnGetListaResturi))
        return true;
    TArrayOfTRest resturi;
    const TArboriDetinuti arbori(FPool, resturi);
    if (FAreSnapshot)
        resturi = FSnapshotResturi[std::size_t(FIndexGeamCurent)];
    else
        OnGetListaResturi(AGeam.Cod, resturi);
    const int R = AGeam.StocColi == 0 ? A.MaxRefolosireResturi : AGeam.Setari.RefolosireResturi;
    const TRegulaResturi regula(R, A.MaxRefolosireResturi);
    std::int64_t total = SumaBucati(resturi);
    const std::int64_t prag = PragResturi(R, total);
    double ultim = 2147483647.0;
    while (!DeOpti.empty() && total > 0 && (total > prag || regula.Prag() > ultim)) {
        if (swStopOptiComplet || !CautaPeStoc(resturi, false, A))
            return false;
        const std::size_t b = regula.Alege(resturi);
        if (b == resturi.size())
            break;
        TRest& ales = resturi[b];
        ultim = TRegulaResturi::Deschis(ales);
        if (!regula.SeIa(ales))
            break;
        IaDreptunghi(ales, false, ales.CodRest, QString());
        total = DupaLuare(resturi);
    }
    return true;
}

void TOptiGeam::OptiColi(TGeamOpti& AGeam, const TArgumenteRulare& A)
{
    TArrayOfTCoala coli;
    const TArboriDetinuti arbori(FPool, coli);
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
            FStopwatch.Stop();
            return;
        }
        if (swStopOptiComplet)
            return;
        if (std::none_of(coli.begin(), coli.end(), [](const TCoala& c) { return c.NrBuc != 0; })) {
            if (DoShowMessage)
                DoShowMessage(QStringLiteral("Nu mai exista coli in stoc!"));
            FswNuMaiExistaColiInStoc = true;
            swStopOptiComplet = true;
            return;
        }
        if (!CautaPeStoc(coli, true, A))
            return;
        TCoala& aleasa = coli[AlegeCoala(coli)];
        if (aleasa.SupUtil <= 0)
            RenuntaLaPiesaFaraColi(AGeam, A.EstimareTimp);
        else
            IaDreptunghi(aleasa, true, 0, aleasa.CodCoala);
        totalColi = DupaLuare(coli);
        if (totalColi == 0 && !DeOpti.empty()) {
            FswNuMaiExistaColiInStoc = true;
            swStopOptiComplet = true;
        }
    }
}

void TOptiGeam::RenuntaLaPiesaFaraColi(TGeamOpti& AGeam, bool AEstimareTimp)
{
    const TDeOptimizat piesa = DeOpti.front();
    if (!AEstimareTimp) {
        const QString dim = QString::number(piesa.X) + QLatin1Char('x') + QString::number(piesa.Y);
        AfiseazaMesajOdata(QString(MessageTable(55)).replace(QLatin1String("%s"), dim));
    }
    const auto it = std::find_if(
        AGeam.DeOptiInit.begin(), AGeam.DeOptiInit.end(), [&](const TDeOptimizat& p) { return AcelasiGeam(p, piesa); });
    if (it != AGeam.DeOptiInit.end())
        AGeam.DeOptiInit.erase(it);
    DeOpti.erase(DeOpti.begin());
    SincronizeazaPiesele(); // the minimum side stays as it was
}

} // namespace vitralo

// The search on one stock rectangle: a depth-first odometer over guillotine
// layouts. The working tree is changed in place for every layout; nodes come
// from the engine's pool, so evaluating a layout never touches the heap.

#include "optimisation/engine/OptiGeam.h"

#include <algorithm>
#include <cmath>

namespace vitralo {

void TOptiGeam::CitesteSetari(const TSetariProfile& ASetari)
{
    FCtx.AruncaXsauY = ASetari.AruncaXsauY;
    FCtx.AruncaXsiY = ASetari.AruncaXsiY;
    FCtx.LatMinTaiere = ASetari.LatMinTaiere;
    FCtx.Kerf = int(std::ceil(ASetari.GrosimeDisc));
    FCtx.Rotire = ASetari.Rotire;
    FCtx.DirPrimaTaietura = ASetari.DirPrimaTaietura;
}

void TOptiGeam::SincronizeazaPiesele()
{
    FPiese.resize(DeOpti.size());
    FDisponibile.assign((DeOpti.size() + 63) / 64, 0);
    std::vector<int> x(DeOpti.size()), y(DeOpti.size());
    for (std::size_t i = 0; i < DeOpti.size(); ++i) {
        FPiese[i] = TPiesaLucru {DeOpti[i].X, DeOpti[i].Y, DeOpti[i].swFolosit, DeOpti[i].swMomentanExclus};
        ActualizeazaDisponibila(int(i));
        x[i] = DeOpti[i].X;
        y[i] = DeOpti[i].Y;
    }
    FIncadrare.Construieste(x, y);
}

int TOptiGeam::PrimaIncadrabila(int ADeLa) const
{
    const int n = int(FPiese.size());
    if (ADeLa >= n)
        return n;
    const bool rot = FCtx.Rotire;
    auto candidati = [&](std::size_t w) {
        const std::uint64_t d = FDisponibile[w];
        if (d == 0)
            return d;
        return d & (rot ? FIncadrare.Drepte(w) | FIncadrare.Intoarse(w) : FIncadrare.Drepte(w));
    };
    std::size_t cuvant = std::size_t(ADeLa) / 64;
    std::uint64_t biti = candidati(cuvant) & (~std::uint64_t(0) << (unsigned(ADeLa) % 64));
    while (biti == 0) {
        if (++cuvant == FDisponibile.size())
            return n;
        biti = candidati(cuvant);
    }
    return int(cuvant * 64 + std::size_t(std::countr_zero(biti)));
}

void TOptiGeam::RecalculeazaLatMin()
{
    SincronizeazaPiesele();
    int s = 100000;
    for (const TDeOptimizat& p : DeOpti)
        s = std::min({s, p.X, p.Y});
    FCtx.LatMin = s;
}

void TOptiGeam::SeteazaTimpul(int ATimpMs)
{
    FCtx.Limita = std::chrono::milliseconds(ATimpMs);
    FCtx.Buget = std::int64_t(ATimpMs) * GlobalIncercariPeMs;
}

void TOptiGeam::GolesteNod(TPasImp* N)
{
    N->Poz = -1;
    FreeTPasImp(N->Rest1, FPool);
    FreeTPasImp(N->Rest2, FPool);
    N->Rest1 = nullptr;
    N->Rest2 = nullptr;
}

bool TOptiGeam::UrmatoareaPiesa(TPasImp* N, int m)
{
    const int n = int(FPiese.size());
    if (N->Poz == n - 1) {
        GolesteNod(N);
        return false;
    }
    const bool rot = FCtx.Rotire;
    const std::int64_t arieAnterioara = std::int64_t(N->X_Anterior) * N->Y_Anterior;
    // A piece that fits the node neither way passes through every variant
    // without a placement, so the scan goes from one fitting piece to the next.
    FIncadrare.PentruNod(N->X, N->Y, FCtx.LatMinTaiere);
    for (int i = PrimaIncadrabila(N->Poz + 1); i < n; i = PrimaIncadrabila(i + 1)) {
        const TPiesaLucru& p = FPiese[std::size_t(i)];
        if ((p.X == N->X_Anterior && p.Y == N->Y_Anterior) || (rot && p.X == N->Y_Anterior && p.Y == N->X_Anterior))
            continue;
        const std::int64_t arie = std::int64_t(p.X) * p.Y;
        if (N->X - p.X < m && N->Y - p.Y < m && arie < arieAnterioara)
            continue;
        if (rot && N->X - p.Y < m && N->Y - p.X < m && arie < arieAnterioara)
            continue;
        N->Poz = i;
        N->TipImp = 1;
        return true;
    }
    GolesteNod(N);
    return false;
}

void TOptiGeam::Plaseaza(TPasImp* N, int APiesa, bool ARotit, TDirTaiere ADir, int w, int h)
{
    SeteazaFolosit(APiesa, true);
    N->Rotit = ARotit;
    N->PrimaTaiere = ADir;
    const TResturi r = Resturi(N->X, N->Y, N->NivelImbricare, N->DirTaiAnte, ADir, w, h, FCtx.Kerf);
    TPasImp* r1 = N->Rest1;
    TPasImp* r2 = N->Rest2;
    r1->X = r.X1;
    r1->Y = r.Y1;
    r1->DirTaiAnte = r.Dir1;
    r1->NivelImbricare = r.Nivel1;
    r2->X = r.X2;
    r2->Y = r.Y2;
    r2->DirTaiAnte = r.Dir2;
    r2->NivelImbricare = r.Nivel2;
    N->X_Anterior = FPiese[std::size_t(APiesa)].X;
    N->Y_Anterior = FPiese[std::size_t(APiesa)].Y;
    FSupUtilTemp += ArieaPiesei(APiesa);
}

bool TOptiGeam::ExtindeNod(TPasImp* N)
{
    const int s = FCtx.LatMin;
    if (N->X < s || N->Y < s)
        return false;
    const int m = std::min(FCtx.AruncaXsauY, s);
    const bool rot = FCtx.Rotire;

    if (N->Poz >= 0) {
        SeteazaFolosit(N->Poz, false);
        FSupUtilTemp -= ArieaPiesei(N->Poz);
    } else {
        FIncadrare.PentruNod(N->X, N->Y, FCtx.LatMinTaiere);
        const int gasit = PrimaIncadrabila(0);
        if (gasit >= int(FPiese.size()))
            return false;
        const TPiesaLucru& p = FPiese[std::size_t(gasit)];
        const int tip = Incape(p.X, p.Y, N) ? 0 : 2;
        N->Rest1 = FPool.Aloca();
        N->Rest2 = FPool.Aloca();
        N->Poz = gasit;
        N->TipImp = tip;
    }

    const bool radacinaColii = N->EsteCoala;
    const TDirPrimaTaietura dir = FCtx.DirPrimaTaietura;
    bool avanseaza = true;
    for (;;) {
        if (avanseaza) {
            if (N->TipImp == 4 || (N->TipImp == 2 && !rot)) {
                if (!UrmatoareaPiesa(N, m))
                    return false;
            } else {
                ++N->TipImp;
            }
        }
        avanseaza = true;
        const TPiesaLucru& p = FPiese[std::size_t(N->Poz)];
        const int tip = N->TipImp;
        const bool intors = tip >= 3;
        const int w = intors ? p.Y : p.X;
        const int h = intors ? p.X : p.Y;
        if (!NivelPermis(N, tip, w, h))
            continue;
        if (p.Folosit || p.Exclus)
            continue;
        const bool patrat = p.X == p.Y;
        switch (tip) {
        case 1:
            if (!Incape(w, h, N)) {
                N->TipImp = patrat ? 4 : (rot ? 2 : 4);
                continue;
            }
            if (N->X - w < m && !(radacinaColii && dir == TDirPrimaTaietura::ptVertical))
                continue;
            if (radacinaColii && dir == TDirPrimaTaietura::ptOrizontal)
                continue;
            Plaseaza(N, N->Poz, false, TDirTaiere::dtVERT, w, h);
            return true;
        case 2:
            if (Incape(w, h, N) && !(radacinaColii && dir == TDirPrimaTaietura::ptVertical)) {
                Plaseaza(N, N->Poz, false, TDirTaiere::dtORIZ, w, h);
                return true;
            }
            continue;
        case 3:
            if (patrat || !Incape(w, h, N)) {
                N->TipImp = 4;
                continue;
            }
            if (N->X - w < m && !(radacinaColii && dir == TDirPrimaTaietura::ptVertical))
                continue;
            if (radacinaColii && dir == TDirPrimaTaietura::ptOrizontal)
                continue;
            Plaseaza(N, N->Poz, true, TDirTaiere::dtVERT, w, h);
            return true;
        default:
            if (!patrat && Incape(w, h, N) && !(radacinaColii && dir == TDirPrimaTaietura::ptVertical)) {
                Plaseaza(N, N->Poz, true, TDirTaiere::dtORIZ, w, h);
                return true;
            }
            continue;
        }
    }
}

bool TOptiGeam::UrmatoareaImpachetare(TPasImp* N)
{
    if (N->Poz < 0 || (N->Rest1->Poz < 0 && N->Rest2->Poz < 0)) {
        const bool r = ExtindeNod(N);
        if (r) {
            UrmatoareaImpachetare(N->Rest2);
            UrmatoareaImpachetare(N->Rest1);
        }
        return r;
    }
    if (UrmatoareaImpachetare(N->Rest1))
        return true;
    if (UrmatoareaImpachetare(N->Rest2))
        return true;
    const bool r = ExtindeNod(N);
    if (r) {
        UrmatoareaImpachetare(N->Rest2);
        UrmatoareaImpachetare(N->Rest1);
    }
    return r;
}

namespace {
struct TCifreImpachetare {
    std::int64_t u = 0;
    std::int64_t c = 0;
    std::int64_t m1 = 0;
    std::int64_t m2 = 0;
    int n = 0;
};

template <typename Piese> void Aduna(const TPasImp* N, const Piese& APiese, int ASauY, int ASiY, TCifreImpachetare& AC)
{
    for (;;) {
        if (N->Poz >= 0) {
            const auto& p = APiese[std::size_t(N->Poz)];
            AC.u += std::int64_t(p.X) * p.Y;
            Aduna(N->Rest1, APiese, ASauY, ASiY, AC);
            N = N->Rest2; // the second remainder in the loop: one frame less
            continue;
        }
        if (N->X > 0 && N->Y > 0 && !EsteRestPierdere(ASauY, ASiY, N->X, N->Y)) {
            const std::int64_t a = std::int64_t(N->X) * N->Y;
            AC.c += a;
            ++AC.n;
            if (a > AC.m1) {
                AC.m2 = AC.m1;
                AC.m1 = a;
            } else {
                AC.m2 = std::max(AC.m2, a);
            }
        }
        return;
    }
}
} // namespace

bool TOptiGeam::EsteMaiBuna(std::int64_t u, int n, std::int64_t c, std::int64_t m1, std::int64_t m2) const
{
    const std::int64_t U = SupUtil;
    const int N = NrCap;
    const std::int64_t C = SupCap;
    const std::int64_t M1 = SupMaxCap;
    const std::int64_t M2 = SupMax2Cap;
    if (u > U)
        return true;
    if (u < U)
        return false;
    if (N == 0)
        return n > 0;
    if (N == 1) {
        if (m1 > M1)
            return true;
        if (m1 == M1)
            return n > 1;
        return n > 1 && 95 * M1 < 100 * m1 && 120 * M1 < 100 * (m1 + m2);
    }
    if (N == 2) {
        if (n <= 1)
            return 110 * M1 < 100 * m1 && 80 * (M1 + M2) < 100 * m1;
        if (m1 > M1)
            return m2 >= M2 || m1 + m2 >= M1 + M2;
        if (m1 == M1)
            return m2 > M2 || (m2 == M2 && n > 2);
        return 98 * M1 < 100 * m1 && 120 * C < 100 * c;
    }
    if (n == 0)
        return false;
    if (n == 1)
        return m1 > M1 && 95 * (M1 + M2) < 100 * m1;
    if (m1 > M1)
        return m2 >= M2 || m1 + m2 > M1 + M2;
    if (m1 == M1) {
        if (n == 2)
            return m2 > M2;
        return m2 > M2 || (m2 == M2 && c > C);
    }
    return 98 * M1 < 100 * m1 && 120 * C < 100 * c;
}

TPasImp* TOptiGeam::CopiazaArbore(const TPasImp* ANod)
{
    if (ANod == nullptr)
        return nullptr;
    TPasImp* copie = FPool.Aloca();
    *copie = *ANod;
    copie->Rest1 = nullptr;
    copie->Rest2 = nullptr;
    if (ANod->Poz >= 0) {
        copie->Rest1 = CopiazaArbore(ANod->Rest1);
        copie->Rest2 = CopiazaArbore(ANod->Rest2);
    } else {
        // A free leaf starts its own search afresh in the improvement pass.
        copie->TipImp = 0;
        copie->X_Anterior = 0;
        copie->Y_Anterior = 0;
    }
    return copie;
}

void TOptiGeam::EvalueazaImpachetare()
{
    if (FSupUtilTemp < SupUtil)
        return;
    TCifreImpachetare cifre;
    Aduna(ImpTemp.PasImp, FPiese, FCtx.AruncaXsauY, FCtx.AruncaXsiY, cifre);
    const std::int64_t arie = std::int64_t(ImpTemp.X) * ImpTemp.Y;
    if (!EsteMaiBuna(cifre.u, cifre.n, cifre.c, cifre.m1, cifre.m2))
        return;
    FreeTImp(Imp, FPool);
    Imp.X = ImpTemp.X;
    Imp.Y = ImpTemp.Y;
    Imp.Coala = ImpTemp.Coala;
    Imp.PasImp = CopiazaArbore(ImpTemp.PasImp);
    Pierd = arie - cifre.u - cifre.c;
    NrCap = cifre.n;
    SupCap = cifre.c;
    SupMaxCap = cifre.m1;
    SupMax2Cap = cifre.m2;
    SupUtil = cifre.u;
}

bool TOptiGeam::LimitaAtinsa()
{
    bool atinsa;
    if (FCtx.Buget > 0)
        atinsa = NrIncerc >= FCtx.Buget;
    else
        atinsa = NrIncerc % LayoutsPerCitireCeas == 0 && std::chrono::steady_clock::now() - FCtx.Start > FCtx.Limita;
    if (atinsa && OnStopCoala)
        OnStopCoala();
    return atinsa;
}

namespace {
void CelMaiMareRest(TPasImp* N, int ASauY, TPasImp*& ACel, std::int64_t& AArie)
{
    if (N == nullptr)
        return;
    if (N->Poz < 0) {
        if (N->X >= ASauY && N->Y >= ASauY) {
            const std::int64_t a = std::int64_t(N->X) * N->Y;
            if (ACel == nullptr || a > AArie) {
                ACel = N;
                AArie = a;
            }
        }
        return;
    }
    CelMaiMareRest(N->Rest1, ASauY, ACel, AArie);
    CelMaiMareRest(N->Rest2, ASauY, ACel, AArie);
}
} // namespace

void TOptiGeam::MarcheazaPiesele(const TPasImp* N)
{
    while (N != nullptr && N->Poz >= 0) {
        SeteazaFolosit(N->Poz, true);
        MarcheazaPiesele(N->Rest1);
        N = N->Rest2;
    }
}

void TOptiGeam::ReadmitePiesele(const TPasImp* N)
{
    while (N != nullptr && N->Poz >= 0) {
        SeteazaExclus(N->Poz, false);
        ReadmitePiesele(N->Rest1);
        N = N->Rest2;
    }
}

void TOptiGeam::CautaPeDreptunghi(int PierdereMin, bool EsteImbunatatire)
{
    if (swStopOptiComplet)
        return;
    FreeTImp(ImpTemp, FPool);
    // The search's tree goes back to the pool whichever way the search ends.
    const TArboriDetinuti arboreTemporar(FPool, ImpTemp);
    TPasImp* radacina = FPool.Aloca();
    radacina->X = ImpTemp.X;
    radacina->Y = ImpTemp.Y;
    radacina->EsteCoala = ImpTemp.Coala;
    radacina->DirTaiAnte = TDirTaiere::dtVERT;
    radacina->NivelImbricare = 1;
    radacina->Poz = -1;
    ImpTemp.PasImp = radacina;
    FSupUtilTemp = 0;
    FCtx.Start = std::chrono::steady_clock::now();
    NrIncerc = 0;

    const double arie = double(std::int64_t(ImpTemp.X) * ImpTemp.Y);
    while (UrmatoareaImpachetare(radacina)) {
        EvalueazaImpachetare();
        if (NrCap <= 1 && double(SupUtil) > (1 - PierdereMin / 100.0) * arie) {
            if (OnSetLblNrIncercCaption)
                OnSetLblNrIncercCaption(QStringLiteral(".."));
            break;
        }
        ++NrIncerc;
        ++NrIncercTotal;
        if (NrIncerc % LayoutsPerCitireCeas == 0)
            ProceseazaMesaje();
        if (LimitaAtinsa())
            break;
        if (swStopOptiComplet)
            return;
    }

    if (EsteImbunatatire && Imp.PasImp != nullptr) {
        StergeIndicatorii();
        FreeTImp(ImpTemp, FPool);
        ImpTemp.PasImp = CopiazaArbore(Imp.PasImp);
        MarcheazaPiesele(ImpTemp.PasImp);
        TCifreImpachetare copie;
        Aduna(ImpTemp.PasImp, FPiese, FCtx.AruncaXsauY, FCtx.AruncaXsiY, copie);
        FSupUtilTemp = copie.u;
        TPasImp* frunza = nullptr;
        std::int64_t arieFrunza = 0;
        CelMaiMareRest(ImpTemp.PasImp, FCtx.AruncaXsauY, frunza, arieFrunza);
        if (frunza != nullptr) {
            FCtx.Start = std::chrono::steady_clock::now();
            while (UrmatoareaImpachetare(frunza)) {
                EvalueazaImpachetare();
                ++NrIncerc;
                ++NrIncercTotal;
                if (LimitaAtinsa())
                    break;
                if (swStopOptiComplet)
                    return;
            }
        }
    }
}

void TOptiGeam::Imbunatateste()
{
    for (int i = 0; i < int(DeOpti.size()); ++i) {
        SeteazaExclus(i, true);
        SeteazaFolosit(i, false);
    }
    ReadmitePiesele(Imp.PasImp);
    CautaPeDreptunghi(0, true);
}

std::unique_ptr<TPasTaiere> TOptiGeam::ConvertesteArbore(const TPasImp* ANod)
{
    if (ANod == nullptr)
        return nullptr;
    auto nod = std::make_unique<TPasTaiere>();
    nod->X = ANod->X;
    nod->Y = ANod->Y;
    if (ANod->Poz >= 0) {
        nod->Geam = std::make_unique<TDeOptimizat>(DeOpti[std::size_t(ANod->Poz)]);
        nod->Rotit = ANod->Rotit;
        nod->PrimaTaiere = ANod->PrimaTaiere;
        SeteazaFolosit(ANod->Poz, true);
        nod->Rest1 = ConvertesteArbore(ANod->Rest1);
        nod->Rest2 = ConvertesteArbore(ANod->Rest2);
    }
    return nod;
}

} // namespace vitralo

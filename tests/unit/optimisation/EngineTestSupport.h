#pragma once
// Test access to the search of the classic optimiser and small builders of
// glass types, stock and readable cut trees.

#include "optimisation/engine/OptiGeam.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace vitralo::test {

// Exposes the search on one rectangle.
class MotorDeTest : public TOptiGeam {
public:
    using TOptiGeam::CautaPeDreptunghi;
    using TOptiGeam::DeOpti;
    using TOptiGeam::EsteMaiBuna;
    using TOptiGeam::EvalueazaImpachetare;
    using TOptiGeam::ExtindeNod;
    using TOptiGeam::Imp;
    using TOptiGeam::ImpTemp;
    using TOptiGeam::NrCap;
    using TOptiGeam::Pierd;
    using TOptiGeam::SupCap;
    using TOptiGeam::SupMax2Cap;
    using TOptiGeam::SupMaxCap;
    using TOptiGeam::SupUtil;
    using TOptiGeam::UrmatoareaImpachetare;
    using TOptiGeam::FNivelImbricareMax;
    using TOptiGeam::FPool;

    // Pieces (in this order) and settings for searches on one rectangle.
    void Pregateste(const TSetariProfile& ASetari, const std::vector<std::pair<int, int>>& APiese)
    {
        DeOpti.clear();
        for (auto [x, y] : APiese) {
            TDeOptimizat p;
            p.X = x;
            p.Y = y;
            DeOpti.push_back(p);
        }
        CitesteSetari(ASetari);
        RecalculeazaLatMin();
    }

    // A lone node of X x Y: the root of a sheet or of an offcut.
    TPasImp* Nod(int X, int Y, bool AEsteCoala, int ANivel = 1,
                 TDirTaiere ADirAnte = TDirTaiere::dtVERT)
    {
        TPasImp* n = FPool.Aloca();
        n->X = X;
        n->Y = Y;
        n->EsteCoala = AEsteCoala;
        n->NivelImbricare = ANivel;
        n->DirTaiAnte = ADirAnte;
        return n;
    }
    void Elibereaza(TPasImp* N) { FreeTPasImp(N, FPool); }

    // One search on X x Y as a run would start it, limited to ABuget layouts.
    void Cauta(int X, int Y, bool AEsteCoala, int APierdereMin, std::int64_t ABuget)
    {
        FreeTImp(Imp, FPool);
        ImpTemp.X = X;
        ImpTemp.Y = Y;
        ImpTemp.Coala = AEsteCoala;
        Pierd = std::int64_t(X) * Y;
        NrCap = 1000;
        SupCap = 0;
        SupUtil = 0;
        StergeIndicatorii();
        FCtx.Buget = ABuget;
        FCtx.Limita = std::chrono::milliseconds(1000000);
        CautaPeDreptunghi(APierdereMin, false);
    }

    void SeteazaCeleMaiBune(std::int64_t U, int N, std::int64_t C, std::int64_t M1, std::int64_t M2)
    {
        SupUtil = U;
        NrCap = N;
        SupCap = C;
        SupMaxCap = M1;
        SupMax2Cap = M2;
    }
};

// A readable form of a working tree: "WxH" for a free leaf,
// "WxH[p<i>(r|s)(v|o) rest1 rest2]" for a node with piece i turned (r) or
// straight (s) and a vertical (v) or horizontal (o) first cut.
inline std::string Descrie(const TPasImp* N)
{
    if (N == nullptr)
        return "-";
    std::string s = std::to_string(N->X) + "x" + std::to_string(N->Y);
    if (N->Poz < 0)
        return s;
    s += "[p" + std::to_string(N->Poz) + (N->Rotit ? "r" : "s") +
         (N->PrimaTaiere == TDirTaiere::dtVERT ? "v" : "o") + " " + Descrie(N->Rest1) + " " +
         Descrie(N->Rest2) + "]";
    return s;
}

// The same for a cut tree, with the pane's size and CodRest on leaves.
inline std::string Descrie(const TPasTaiere* N)
{
    if (N == nullptr)
        return "-";
    std::string s = std::to_string(N->X) + "x" + std::to_string(N->Y);
    if (!N->Geam)
        return N->CodRest != 0 ? s + "#" + std::to_string(N->CodRest) : s;
    s += "[" + std::to_string(N->Geam->X) + "x" + std::to_string(N->Geam->Y) + (N->Rotit ? "r" : "s") +
         (N->PrimaTaiere == TDirTaiere::dtVERT ? "v" : "o") + " " + Descrie(N->Rest1.get()) + " " +
         Descrie(N->Rest2.get()) + "]";
    return s;
}

inline std::string Descrie(const TListaOptimizata& AOpti)
{
    std::string s;
    for (const TOptimizat& o : AOpti)
        s += (o.Coala ? "S:" + o.CodCoala.toStdString() : "R:" + std::to_string(o.CodRest)) + " " +
             Descrie(o.PasTaiere.get()) + "\n";
    return s;
}

inline TCoala Coala(int X, int Y, int ANrBuc, const QString& ACod)
{
    TCoala c;
    c.X = X;
    c.Y = Y;
    c.NrBuc = ANrBuc;
    c.CodCoala = ACod;
    return c;
}

inline TRest Rest(int X, int Y, int ACod, int AVechime, int ANrBuc = 1)
{
    TRest r;
    r.X = X;
    r.Y = Y;
    r.CodRest = ACod;
    r.Vechime = AVechime;
    r.NrBuc = ANrBuc;
    return r;
}

} // namespace vitralo::test

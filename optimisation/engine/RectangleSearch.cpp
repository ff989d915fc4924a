#include "optimisation/engine/RectangleSearch.h"

#include <chrono>
#include <utility>

namespace vitralo {

void TCautarePeDreptunghi::Pregateste(const TSetariProfile& ASetari, ArrayOfTDeOptimizat APiese, int ANivelImbricareMax)
{
    FNivelImbricareMax = ANivelImbricareMax;
    DeOpti = std::move(APiese);
    CitesteSetari(ASetari);
    RecalculeazaLatMin();
}

std::int64_t TCautarePeDreptunghi::Cauta(int X, int Y, bool AEsteCoala, int APierdereMin, std::int64_t ABuget)
{
    FreeTImp(Imp, FPool);
    ImpTemp.X = X;
    ImpTemp.Y = Y;
    ImpTemp.Coala = AEsteCoala;
    SeteazaCifre({0, 1000, 0, SupMaxCap, SupMax2Cap, std::int64_t(X) * Y});
    StergeIndicatorii();
    FCtx.Buget = ABuget;
    // The budget decides; the clock never does.
    FCtx.Limita = std::chrono::milliseconds(1000000);
    CautaPeDreptunghi(APierdereMin, false);
    return NrIncerc;
}

TPasImp* TCautarePeDreptunghi::Nod(int X, int Y, bool AEsteCoala, int ANivel, TDirTaiere ADirAnte)
{
    TPasImp* n = FPool.Aloca();
    n->X = X;
    n->Y = Y;
    n->EsteCoala = AEsteCoala;
    n->NivelImbricare = ANivel;
    n->DirTaiAnte = ADirAnte;
    return n;
}

void TCautareBeamPeDreptunghi::PregatesteRulare(int W)
{
    FCuvinte = int((DeOpti.size() + 63) / 64);
    TOptiGeamBeam::PregatesteRulare(W);
}

std::vector<const TStare*> TCautareBeamPeDreptunghi::Candidati() const
{
    std::vector<const TStare*> r;
    for (int slot : FCandidati)
        r.push_back(&FStariPool[std::size_t(slot)]);
    return r;
}

} // namespace vitralo

#pragma once
// The searches on one stock rectangle on their own, outside a run: what the
// tests and the benchmark of the searches drive. Each holds the pieces a run
// would give the search, starts a search as a run does and shows the best
// layout kept with its figures; the classic one also lets a caller step the
// odometer node by node, the beam one shows its size classes, decisions and
// candidates.

#include "optimisation/engine/OptiGeamBeam.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vitralo {

// The figures of the best layout a search kept.
struct TCifreCelMaiBun {
    std::int64_t SupUtil = 0;
    int NrCap = 0;
    std::int64_t SupCap = 0;
    std::int64_t SupMaxCap = 0;
    std::int64_t SupMax2Cap = 0;
    std::int64_t Pierd = 0;
};

// What both searches show: the pieces, the best layout and its figures, the
// working-tree nodes in use.
template <typename Motor> class TRezultatDreptunghi : public Motor {
public:
    const ArrayOfTDeOptimizat& Piese() const { return this->DeOpti; }
    const TImp& CelMaiBun() const { return this->Imp; }
    TCifreCelMaiBun Cifre() const
    {
        return {this->SupUtil, this->NrCap, this->SupCap, this->SupMaxCap, this->SupMax2Cap, this->Pierd};
    }
    // Sets the figures of the best layout, against which a search judges.
    void SeteazaCifre(const TCifreCelMaiBun& ACifre)
    {
        this->SupUtil = ACifre.SupUtil;
        this->NrCap = ACifre.NrCap;
        this->SupCap = ACifre.SupCap;
        this->SupMaxCap = ACifre.SupMaxCap;
        this->SupMax2Cap = ACifre.SupMax2Cap;
        this->Pierd = ACifre.Pierd;
    }
    // Working-tree nodes handed out by the pool and not returned.
    std::size_t NoduriFolosite() const { return this->FPool.Folosite(); }
};

// The classic search.
class TCautarePeDreptunghi : public TRezultatDreptunghi<TOptiGeam> {
public:
    // The pieces, in this order and with their sizes as given, the settings of
    // their glass and the stage limit (0 or less: none).
    void Pregateste(const TSetariProfile& ASetari, ArrayOfTDeOptimizat APiese, int ANivelImbricareMax = 0);
    // One search on a rectangle of X x Y as a run starts it (best layout and
    // figures reset, piece flags cleared), limited to ABuget layouts; returns
    // the layouts counted.
    std::int64_t Cauta(int X, int Y, bool AEsteCoala, int APierdereMin, std::int64_t ABuget);

    const TImp& InLucru() const { return ImpTemp; }
    // The acceptance rule of a layout against the figures of the best.
    using TOptiGeam::EsteMaiBuna;

    // Stepping the odometer: a lone node of X x Y from the engine's pool (the
    // root of a sheet or of an offcut, or a node at stage ANivel), its next
    // placement, its next complete layout, and its return to the pool.
    TPasImp* Nod(int X, int Y, bool AEsteCoala, int ANivel = 1, TDirTaiere ADirAnte = TDirTaiere::dtVERT);
    using TOptiGeam::ExtindeNod;
    using TOptiGeam::UrmatoareaImpachetare;
    void Elibereaza(TPasImp* ANod) { FreeTPasImp(ANod, FPool); }
};

// The beam search.
class TCautareBeamPeDreptunghi : public TRezultatDreptunghi<TOptiGeamBeam> {
public:
    // The pieces, in this order and with their sizes as given.
    void Pregateste(ArrayOfTDeOptimizat APiese) { DeOpti = std::move(APiese); }
    // One search on a rectangle of X x Y in ATimpMs (with GlobalStariPeMs, a
    // state budget); false when no layout with a pane was found.
    bool Cauta(int X, int Y, bool AEsteCoala, int APierdereMin, int ATimpMs, const TSetariProfile& ASetari)
    {
        return IncearcaImpachetareAlternativa(X, Y, AEsteCoala, APierdereMin, ATimpMs, ASetari);
    }
    // The size classes and decisions of the last search.
    const std::vector<TMarime>& Clase() const { return FClase; }
    const std::vector<TDecizie>& Decizii() const { return FDecizii; }

    // A width run set up by hand over the pieces, states added to it as
    // candidates, and the candidates kept, in their order.
    void PregatesteRulare(int W);
    using TOptiGeamBeam::AdaugaCandidat;
    std::vector<const TStare*> Candidati() const;
};

} // namespace vitralo

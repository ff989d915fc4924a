#pragma once
// The classic search on one stock rectangle on its own, outside a run: what
// the tests and the benchmark of the search drive. It holds the pieces and
// settings a run would give the search, starts a search as a run does, shows
// the best layout kept with its figures, and lets a caller step the odometer
// node by node.

#include "optimisation/engine/OptiGeam.h"

#include <cstddef>
#include <cstdint>

namespace vitralo {

class TCautarePeDreptunghi : public TOptiGeam {
public:
    // The figures of the best layout kept.
    struct TCifre {
        std::int64_t SupUtil = 0;
        int NrCap = 0;
        std::int64_t SupCap = 0;
        std::int64_t SupMaxCap = 0;
        std::int64_t SupMax2Cap = 0;
        std::int64_t Pierd = 0;
    };

    // The pieces, in this order and with their sizes as given, the settings of
    // their glass and the stage limit (0 or less: none).
    void Pregateste(const TSetariProfile& ASetari, ArrayOfTDeOptimizat APiese, int ANivelImbricareMax = 0);
    // One search on a rectangle of X x Y as a run starts it (best layout and
    // figures reset, piece flags cleared), limited to ABuget layouts; returns
    // the layouts counted.
    std::int64_t Cauta(int X, int Y, bool AEsteCoala, int APierdereMin, std::int64_t ABuget);

    const TImp& CelMaiBun() const { return Imp; }
    const TImp& InLucru() const { return ImpTemp; }
    TCifre Cifre() const { return {SupUtil, NrCap, SupCap, SupMaxCap, SupMax2Cap, Pierd}; }
    // Sets the figures of the best layout, against which EsteMaiBuna judges.
    void SeteazaCifre(const TCifre& ACifre);
    using TOptiGeam::EsteMaiBuna;
    const ArrayOfTDeOptimizat& Piese() const { return DeOpti; }

    // Stepping the odometer: a lone node of X x Y from the engine's pool (the
    // root of a sheet or of an offcut, or a node at stage ANivel), its next
    // placement, its next complete layout, and its return to the pool.
    TPasImp* Nod(int X, int Y, bool AEsteCoala, int ANivel = 1, TDirTaiere ADirAnte = TDirTaiere::dtVERT);
    using TOptiGeam::ExtindeNod;
    using TOptiGeam::UrmatoareaImpachetare;
    void Elibereaza(TPasImp* ANod) { FreeTPasImp(ANod, FPool); }
    // Working-tree nodes handed out by the pool and not returned.
    std::size_t NoduriFolosite() const { return FPool.Folosite(); }
};

} // namespace vitralo

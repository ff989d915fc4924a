#pragma once
// The beam-search engine. It replaces the classic search on each stock
// rectangle: partial guillotine layouts (states) grow one decision at a time
// (place a piece in the top open rectangle, or close it), identical states
// are merged through a hash table, and only the best W states of each step
// survive, for W = 1, 2, 4, ... 4096 as long as the state budget
// (GlobalStariPeMs x ms) or the clock allow. Its layouts obey the geometry,
// fit, first-cut and stage rules of the classic search, so taking
// rectangles, statistics and keeping the best are shared with TOptiGeam.
//
// Memory: states live in a pool whose arrays are reused from step to step
// and from call to call; a step allocates nothing once the pool has grown.

#include "optimisation/engine/OptiGeam.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace vitralo {

// An open rectangle still to be filled.
struct TDreptDeschis {
    int X = 0;
    int Y = 0;
    int Nivel = 1;
    TDirTaiere DirAnte = TDirTaiere::dtVERT;
    bool Radacina = false; // the stock rectangle itself
    bool Util = false; // can still take a piece
};

// A size class: pieces of equal X and Y, indices in DeOpti in list order.
struct TMarime {
    int X = 0;
    int Y = 0;
    std::int64_t Arie = 0;
    std::vector<int> Indici;
};

// One decision: previous decision (-1: none), piece placed (-1: the
// rectangle was closed), turned, direction of the first cut.
struct TDecizie {
    int Parinte = -1;
    int Piesa = -1;
    bool Rotit = false;
    TDirTaiere Taiere = TDirTaiere::dtVERT;
};

// Score of a state.
struct TScor {
    std::int64_t SupUtil = 0; // pane area
    std::int64_t Pierdut = 0; // closed waste area
    std::int64_t SupCap = 0; // closed offcut area
    std::int64_t SupMaxCap = 0; // largest closed offcut
    std::int64_t SupMax2Cap = 0; // second largest
    int NrCap = 0; // closed offcuts
    std::int64_t Deschis = 0; // area of the open useful rectangles
};

// A partial layout: stack of open rectangles (entries 0 .. NrStiva - 1, the
// last on top), bit set of used pieces, score, last decision, creation number.
struct TStare {
    std::vector<TDreptDeschis> Stiva;
    std::vector<std::uint64_t> Folosite;
    int NrStiva = 0;
    TScor Scor;
    int Decizie = -1;
    std::int64_t Serial = 0;
};

// An entry of the table of seen states.
struct TIntrareVazut {
    std::uint64_t Cheie = 0;
    int Idx = 0;
    int Gen = 0;
};

class TOptiGeamBeam : public TOptiGeam {
public:
    // What the beam order and the same-state order read of a candidate, and
    // its pool slot.
    struct TLocInFascicul {
        std::int64_t Total; // SupUtil + Deschis
        std::int64_t SupUtil;
        std::int64_t SupCap;
        std::int64_t SupMaxCap;
        std::int64_t SupMax2Cap;
        std::int64_t Pierdut;
        std::int64_t Serial;
        int NrCap;
        int Slot;
    };

    // States generated since the window last read it; the engine only adds.
    std::int64_t NrStariTotal = 0;

    // The FNV-style key of a state (its stack and used pieces, not its score).
    static std::uint64_t CheieStare(const TStare& AStare);

protected:
    bool IncearcaImpachetareAlternativa(
        int X, int Y, bool EsteCoala, int PierdereMin, int TimpMs, const TSetariProfile& Setari) override;
    // One beam run of width W; true when it completed (or stopped early on a
    // good layout), false when cut short by the limit or a stop.
    bool RulareLatime(int W, bool FaraLimita);

    // Size classes of the call, in their sorted order, with their usable pieces.
    std::vector<TMarime> FClase;
    std::vector<std::vector<int>> FUtilizabile;
    // Which size classes fit which open rectangle.
    TIndexIncadrare FIncadrareClase;

    // The working parts of a call and of a width run (protected for tests).
    struct TCelMaiBun {
        bool Exista = false;
        TScor Scor;
        std::int64_t Serial = 0;
        int Decizie = -1;
    };

    void ReconstruiesteUtilizabile();
    void Largeste();
    bool LimitaDepasita() const;
    void ProceseazaMesajeBeam();
    void AdaugaCandidat(TStare& O);
    // A child of a beam state before it is built: its key, score, decision,
    // serial, the piece it uses (-1: none) and what replaces the parent's top
    // rectangle on its stack.
    struct TCopil {
        std::uint64_t Cheie = 0;
        TScor Scor;
        int Decizie = -1;
        std::int64_t Serial = 0;
        int Piesa = -1;
        TDreptDeschis Varf[2];
        int NrVarf = 0;
    };
    // The key of a child of S with ANrStiva open rectangles and APiesa used,
    // up to (not including) what it pushes on top of S without its top.
    std::uint64_t CheieCopil(const TStare& S, int ANrStiva, int APiesa) const;
    // Adds a child of S as a candidate; it is built in the pool only when it
    // is new or beats the twin it merges with.
    void AdaugaCopil(const TStare& S, const TCopil& C);
    template <typename Construieste>
    void Insereaza(std::uint64_t ACheie, const TScor& AScor, std::int64_t ASerial, Construieste&& AConstruieste);
    void Poda(int W);
    void NouaGeneratie();
    void IntroduceInTabel(std::uint64_t ACheie, int AIdx);
    // The entry of ACheie, or the free entry where it would go.
    int CautaInTabel(std::uint64_t ACheie) const
    {
        std::uint64_t i = ((ACheie & 0xffffffffULL) ^ (ACheie >> 32)) & FMasca;
        for (;;) {
            const TIntrareVazut& e = FTabel[i];
            if (e.Gen != FGeneratie || e.Cheie == ACheie)
                return int(i);
            i = (i + 1) & FMasca;
        }
    }
    // A complete layout: kept when it beats the run's best.
    void Termina(const TCopil& C);
    void Comite();
    bool ArboreDinDecizii(int AUltima, TImp& AImp);
    bool EsteUtil(int X, int Y) const
    {
        return X >= 1 && Y >= 1 && (!EsteRestPierdere(FSauY, FSiY, X, Y) || (X >= FLatMin && Y >= FLatMin));
    }
    void CopiazaStare(TStare& ADest, const TStare& ASursa) const;
    int AlocaSlot();
    // Sets up the pool, the arrays and the table of a width run.
    void PregatesteRulare(int W);
    // The root state of a width run, alone in the beam.
    void PuneRadacina();
    // The children of S that place a piece in its top rectangle T: for each
    // size class that fits T (at most 24 that give a move), its first piece
    // not used in S, straight and turned, with either first cut.
    void AdaugaPlasarile(const TStare& S, const TDreptDeschis& T);
    // The first piece of a size class usable and not used in S; -1: none.
    int PrimaPiesaLibera(const TStare& S, std::size_t AClasa) const;
    // The placements of one piece in T; true when any was allowed.
    bool AdaugaPlasarileUneiPiese(const TStare& S, const TDreptDeschis& T, int APiesa);
    // The child of S in which T becomes a leaf (offcut or waste); true when
    // it completes a layout that stops the run early.
    bool AdaugaInchiderea(const TStare& S, const TDreptDeschis& T);

    // Call context.
    int FX = 0, FY = 0;
    bool FEsteCoala = false;
    std::int64_t FArie = 0;
    int FPierdereMin = 0;
    int FTimpMs = 0;
    int FKerf = 0;
    int FLatMinTaiere = 0;
    int FSauY = 0, FSiY = 0;
    bool FRotire = false;
    TDirPrimaTaietura FDir = TDirPrimaTaietura::ptIndiferent;
    int FLatMin = 100000;
    int FCuvinte = 0;
    std::int64_t FBuget = 0;
    std::int64_t FStari = 0; // states generated in the call (serials given)
    std::int64_t FStariLaPornire = 0;
    std::chrono::steady_clock::time_point FPornireTrecere {};
    std::chrono::steady_clock::time_point FUltimeleMesaje {};
    std::vector<TDecizie> FDecizii;
    std::vector<std::uint64_t> FRestrictie;
    TCelMaiBun FCelMaiBunApel;
    TCelMaiBun FCelMaiBunRulare;
    bool FOprireTimpurie = false;
    bool FAreRestrictie = false;

    // Width run.
    int FW = 0;
    int FFasieMin = 0; // narrowest strip a vertical first cut may leave: min(AruncaXsauY, s)
    bool FRadacinaVerticala = false; // the sheet's first cut must be vertical
    std::vector<TStare> FStariPool;
    std::vector<std::uint64_t> FCheiPool; // the key of each pooled state, kept for pruning
    std::vector<int> FLibere;
    std::vector<int> FFascicul;
    std::vector<int> FCandidati;
    std::vector<TLocInFascicul> FLocuri; // beside FCandidati, index for index
    std::vector<int> FPozitie; // of each pooled candidate, its index in FCandidati
    std::vector<TIntrareVazut> FTabel;
    std::uint64_t FMasca = 0;
    int FGeneratie = 1;
};

} // namespace vitralo

#pragma once
// The classic cutting optimiser. For one glass type of the result object it
// places the requested panes on stock offcuts and sheets with guillotine cuts
// and keeps the best of several runs as the glass type's result.
//
// Layers, from the top:
// - OptimizeazaGeamDupaIndex, the driver: 2 x Efort runs over two piece
//   orderings and the early-stop thresholds, keeping the better result.
// - OptiUnGeam, one run: offcuts first, as far as the reuse level allows,
//   then sheets; each stock rectangle is searched, the best one is taken.
// - CautaPeDreptunghi, the search on one rectangle: a depth-first odometer
//   over guillotine layouts (UrmatoareaImpachetare / ExtindeNod), each layout
//   scored by EvalueazaImpachetare against the best kept in Imp.
//
// With a positive GlobalIncercariPeMs each rectangle is limited by a count of
// layouts, so no clock enters a decision and runs are reproducible. Every
// time limit uses the monotonic clock.
//
// Hooks and stock callbacks are std::function; an empty one is skipped.
// Everything runs on the caller's thread; swStopOptiComplet may be set from a
// hook (the window's Stop) and is tested by every loop.

#include "optimisation/engine/PieceFitIndex.h"
#include "optimisation/engine/Stopwatch.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "shared/progress/GenericProgressBar.h"

#include <QString>

#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace vitralo {

// Layouts the classic search evaluates per millisecond; written by the
// optimisation window before every run. Positive: each rectangle is limited
// by milliseconds x rate layouts instead of by the clock.
extern int GlobalIncercariPeMs;
// Beam states per millisecond, used the same way by the beam search.
extern int GlobalStariPeMs;

using TListaSupCapeti = std::vector<std::int64_t>;

// Statistics of a result list.
struct TSuprafeteOpti {
    std::int64_t SupUtil = 0; // area covered by panes, mm2
    std::int64_t SupCapeti = 0; // area of reusable offcuts produced
    std::int64_t SupTotal = 0; // area of the sheets and offcuts used
    int NrCapetiIn = 0;
    int NrCapetiOut = 0;
    int NrColi = 0;
    int NrTai = 0;
    int LungTai = 0;
    TListaSupCapeti ListaSupCapeti; // largest first
    double Pierdere = 0.0; // percent
    double Capeti = 0.0; // percent
};

using TProc = std::function<void()>;
using TProcText = std::function<void(const QString&)>;
using TProcInt = std::function<void(int)>;
using TOnGetListaColi =
    std::function<void(const QString& Cod, const QString& Den, TSursaGeam SursaGeam, TArrayOfTCoala& Lista)>;
using TOnGetListaResturi = std::function<void(const QString& Cod, TArrayOfTRest& Lista)>;

// v / t x 100 in integer arithmetic to 1/10000 of a percent, halves away
// from zero; 0 when t is 0.
double ProcentCuDouaZecimale(std::int64_t v, std::int64_t t);

class TOptiGeam {
public:
    TOptiGeam();
    virtual ~TOptiGeam();
    TOptiGeam(const TOptiGeam&) = delete;
    TOptiGeam& operator=(const TOptiGeam&) = delete;

    // The last run used up the sheets while pieces remained.
    bool swNuMaiExistaColiInStoc() const { return FswNuMaiExistaColiInStoc; }
    int Efort() const { return FEfort; }
    void SetEfort(int AValue); // clamped to 1..8

    // Hooks (empty: skipped).
    TProc DoProcessesMessages;
    TProcText DoShowMessage;
    TProc OnBeforeOptiUnGeam;
    TProc OnAfterOptiUnGeam;
    TOnGetListaColi OnGetListaColi;
    TOnGetListaResturi OnGetListaResturi;
    TProcInt OnRefreshInformatiiAfis;
    TProc OnRefaceNrBareRamaseInStoc;
    TProcText OnSetLblNrColiOptiCaption;
    TProcText OnSetLblNrIncercCaption;
    TProcText OnSetLblNrIncerc1Caption;
    TProc OnStopCoala;

    bool swDeterminaTimpOptim = false; // timing mode: no offcuts, one standard sheet
    int testNr = 0;
    int testMedie = 0;
    bool swStopOptiComplet = false; // stop flag; set by the window to abort
    std::int64_t NrIncerc = 0; // layouts counted on the current rectangle
    std::int64_t NrIncercTotal = 0; // layouts evaluated since Initializari

    // Once per optimisation request, before any run.
    void Initializari(TOptiGeamBaza* AOptiGeamBaza, int ANivelImbricareMax,
        std::shared_ptr<IGenericProgressBar> AProgressBar, bool DeterminaTimpOptim);
    // Snapshot of the stock of every glass type; later runs copy it instead of
    // calling the stock callbacks.
    void PreiaStocul();
    // Rebuilds Geam.DeOptiInit from ListaInit in the order of AMetoda.
    static void CreazaDeOptiInit(TGeamOpti& Geam, int Metoda);
    // The driver: sweeps the variants of one glass type, TimpPerCoala ms per
    // stock rectangle.
    void OptimizeazaGeamDupaIndex(
        int IndexGeam, int TimpPerCoala, int MaxRefolosireResturi, int NrAproxColi, bool swEstimareTimp);

    // Statistics of a result list.
    static TSuprafeteOpti CalculeazaSuprafete(const TListaOptimizata& AOpti, int AruncaXsauY, int AruncaXsiY);

protected:
    // Another packing method for one stock rectangle. True: it has filled Imp
    // and the best-layout figures, or it was stopped. False: the classic
    // search runs.
    virtual bool IncearcaImpachetareAlternativa(
        int X, int Y, bool EsteCoala, int PierdereMin, int TimpMs, const TSetariProfile& Setari);

    // One run: cuts the pieces of AGeam on offcuts, then sheets, into Opti.
    void OptiUnGeam(int ANrAproxColi, TGeamOpti& AGeam, int APierdereMin, int ATimpPerCoala, int AMaxRefolosireResturi,
        bool AEstimareTimp);
    // Keeps the better of the run's Opti and the stored result of a glass.
    void PastreazaSolutiaMaiBuna(int AIndexGeam);

    // --- search on one stock rectangle ---
    // Reads the settings of a glass into the run context.
    void CitesteSetari(const TSetariProfile& ASetari);
    // Smallest side over DeOpti (100000 when empty); also refreshes the
    // compact piece list the search reads. Call whenever DeOpti changes.
    void RecalculeazaLatMin();
    // Rebuilds the compact piece list from DeOpti.
    void SincronizeazaPiesele();
    // The two piece flags, kept in DeOpti and in the compact list together.
    void SeteazaFolosit(int i, bool v)
    {
        FPiese[std::size_t(i)].Folosit = v;
        DeOpti[std::size_t(i)].swFolosit = v;
        ActualizeazaDisponibila(i);
    }
    void SeteazaExclus(int i, bool v)
    {
        FPiese[std::size_t(i)].Exclus = v;
        DeOpti[std::size_t(i)].swMomentanExclus = v;
        ActualizeazaDisponibila(i);
    }
    // Limits the next searches to ATimpMs milliseconds (and the layout budget
    // that follows from GlobalIncercariPeMs).
    void SeteazaTimpul(int ATimpMs);
    void CautaPeDreptunghi(int PierdereMin, bool EsteImbunatatire);
    // The improvement pass on the best layout: only its panes, then the
    // largest free leaf with the others.
    void Imbunatateste();
    bool UrmatoareaImpachetare(TPasImp* N);
    bool ExtindeNod(TPasImp* N);
    void EvalueazaImpachetare();
    bool LimitaAtinsa();
    // The clock (time limit, message processing) is read once per so many
    // layouts: a layout takes well under a microsecond, a clock read a
    // noticeable share of that, and the limit is then missed by a few
    // microseconds at most.
    static constexpr std::int64_t LayoutsPerCitireCeas = 16;
    // The acceptance rule of a layout (u used area, n offcuts of total c, m1,
    // m2 the two largest) against the best figures.
    bool EsteMaiBuna(std::int64_t u, int n, std::int64_t c, std::int64_t m1, std::int64_t m2) const;
    // The cut tree of a working tree; marks its pieces placed.
    std::unique_ptr<TPasTaiere> ConvertesteArbore(const TPasImp* ANod);
    TPasImp* CopiazaArbore(const TPasImp* ANod);
    void ProceseazaMesaje();
    void AfiseazaMesajOdata(const QString& AText);
    void StergeIndicatorii();

    // The two remainders of a pane of w x h placed in the origin corner of a
    // node of NX x NY at stage L (produced by a cut in ADirAnte) with the
    // first cut ACut and kerf k.
    struct TResturi {
        int X1, Y1, X2, Y2;
        TDirTaiere Dir1, Dir2;
        int Nivel1, Nivel2;
    };
    static TResturi Resturi(int NX, int NY, int L, TDirTaiere ADirAnte, TDirTaiere ACut, int w, int h, int k);
    // The stage limit M (0 or less: none) for a placement of w x h in a node
    // of NX x NY at stage L; AVertical: the first cut is vertical.
    static bool NivelPermisPentru(int M, int L, int NX, int NY, bool AVertical, int w, int h);
    // The fit test: each side filled exactly or leaving at least ALatMin.
    static bool IncapeIn(int NX, int NY, int ALatMin, int w, int h)
    {
        return (NX - ALatMin >= w || NX == w) && (NY - ALatMin >= h || NY == h);
    }

    struct TContextRulare {
        int AruncaXsauY = 0;
        int AruncaXsiY = 0;
        int LatMinTaiere = 0;
        int Kerf = 0;
        bool Rotire = false;
        TDirPrimaTaietura DirPrimaTaietura = TDirPrimaTaietura::ptIndiferent;
        int LatMin = 100000; // smallest side of the pieces left
        std::int64_t Buget = 0; // layouts per rectangle; 0 or less: the clock decides
        std::chrono::milliseconds Limita {0};
        std::chrono::steady_clock::time_point Start {};
    };

    TOptiGeamBaza* Baza = nullptr;
    TListaOptimizata Opti;
    bool FswNuMaiExistaColiInStoc = false;
    int FMetoda = 1;
    int FEfort = 8;
    std::set<QString, bool (*)(const QString&, const QString&)> FMesajeAratate;
    std::shared_ptr<IGenericProgressBar> FProgressBar;
    TStopwatch FStopwatch;
    std::vector<TArrayOfTCoala> FSnapshotColi;
    std::vector<TArrayOfTRest> FSnapshotResturi;
    bool FAreSnapshot = false;
    int FIndexGeamCurent = 0;
    ArrayOfTDeOptimizat DeOpti;
    TImp Imp;
    TImp ImpTemp;
    std::int64_t Pierd = 0;
    int NrCap = 0;
    std::int64_t SupCap = 0;
    std::int64_t SupMaxCap = 0;
    std::int64_t SupMax2Cap = 0;
    std::int64_t SupUtil = 0;
    int FNivelImbricareMax = 0;

    // Sizes and flags of DeOpti packed for the hot loop of the search (a
    // TDeOptimizat with its texts spans several cache lines).
    struct TPiesaLucru {
        int X = 0;
        int Y = 0;
        bool Folosit = false;
        bool Exclus = false;
    };
    std::vector<TPiesaLucru> FPiese;
    // Which pieces fit which node; rebuilt with the compact list.
    TIndexIncadrare FIncadrare;
    // The first available piece at or after ADeLa that fits the node last
    // given to FIncadrare straight or, with rotation, turned; the piece
    // count when there is none.
    int PrimaIncadrabila(int ADeLa) const;
    std::int64_t ArieaPiesei(int i) const
    {
        const TPiesaLucru& p = FPiese[std::size_t(i)];
        return std::int64_t(p.X) * p.Y;
    }
    // Bit i set while piece i has neither flag, so that the searches for the
    // next piece to try skip placed and excluded pieces a word at a time.
    std::vector<std::uint64_t> FDisponibile;
    void ActualizeazaDisponibila(int i)
    {
        const TPiesaLucru& p = FPiese[std::size_t(i)];
        const std::uint64_t bit = std::uint64_t(1) << (unsigned(i) % 64);
        std::uint64_t& cuvant = FDisponibile[std::size_t(i) / 64];
        cuvant = (p.Folosit || p.Exclus) ? (cuvant & ~bit) : (cuvant | bit);
    }

    TContextRulare FCtx;
    // Pane area of the tree of ImpTemp, kept up to date by every placement
    // and removal of the search: a layout covering less than the best is
    // never accepted, so most layouts are rejected without a walk.
    std::int64_t FSupUtilTemp = 0;
    TPasImpPool FPool; // every working-tree node of this engine

private:
    // The arguments of one run that its two phases read.
    struct TArgumenteRulare {
        int NrAproxColi;
        int PierdereMin;
        int TimpPerCoala;
        int MaxRefolosireResturi;
        bool EstimareTimp;
    };
    // The offcut phase of a run: offcuts taken while the reuse level allows;
    // false when a stop ended the run.
    bool OptiResturi(TGeamOpti& AGeam, const TArgumenteRulare& A);
    // The sheet phase of a run: sheets taken until every piece is placed, the
    // stock runs out or a stop comes.
    void OptiColi(TGeamOpti& AGeam, const TArgumenteRulare& A);
    // Searches every stock rectangle of AStoc with pieces left; false on a stop.
    template <typename Intrare>
    bool CautaPeStoc(std::vector<Intrare>& AStoc, bool AEsteCoala, const TArgumenteRulare& A);
    // After a rectangle of AStoc was taken: frees the layouts of the others,
    // shows the count taken; the pieces left in AStoc.
    template <typename Intrare> std::int64_t DupaLuare(std::vector<Intrare>& AStoc);
    // No sheet takes the first piece left: it leaves the run and the glass's
    // list, with a message once per size unless the run only estimates time.
    void RenuntaLaPiesaFaraColi(TGeamOpti& AGeam, bool AEstimareTimp);
    template <typename Intrare>
    bool CautaPeIntrare(Intrare& AIntrare, bool AEsteCoala, int APierdereMin, int ATimpMs, int ANrAproxColi);
    bool ConditieImbunatatire(bool AEsteCoala, std::int64_t AArie) const;
    template <typename Intrare>
    void IaDreptunghi(Intrare& AIntrare, bool AEsteCoala, int ACodRest, const QString& ACodCoala);
    bool Incape(int w, int h, const TPasImp* N) const { return IncapeIn(N->X, N->Y, FCtx.LatMinTaiere, w, h); }
    bool NivelPermis(const TPasImp* N, int ATip, int w, int h) const
    {
        return NivelPermisPentru(FNivelImbricareMax, N->NivelImbricare, N->X, N->Y, ATip == 1 || ATip == 3, w, h);
    }
    bool UrmatoareaPiesa(TPasImp* N, int m);
    void Plaseaza(TPasImp* N, int APiesa, bool ARotit, TDirTaiere ADir, int w, int h);
    void MarcheazaPiesele(const TPasImp* N);
    void ReadmitePiesele(const TPasImp* N);
    void GolesteNod(TPasImp* N);
};

inline bool TOptiGeam::NivelPermisPentru(int M, int L, int NX, int NY, bool AVertical, int w, int h)
{
    if (M <= 0)
        return true;
    if (M % 2 != 0) {
        if (L == M)
            return AVertical && h == NY;
        if (L == M - 1)
            return AVertical ? h == NY : true;
        return true;
    }
    if (L == M)
        return !AVertical && w == NX;
    if (L == M - 1)
        return AVertical ? true : w == NX;
    return true;
}

inline TOptiGeam::TResturi TOptiGeam::Resturi(
    int NX, int NY, int L, TDirTaiere ADirAnte, TDirTaiere ACut, int w, int h, int k)
{
    TResturi r {};
    if (ACut == TDirTaiere::dtVERT) {
        r = {NX - w - k, NY, w, NY - h - k, TDirTaiere::dtVERT, TDirTaiere::dtORIZ, 0, 0};
    } else {
        r = {NX, NY - h - k, NX - w - k, h, TDirTaiere::dtORIZ, TDirTaiere::dtVERT, 0, 0};
    }
    if (ADirAnte == ACut) {
        r.Nivel1 = L;
        r.Nivel2 = L + 1;
    } else {
        r.Nivel1 = L + 1;
        r.Nivel2 = L + 2;
    }
    return r;
}

} // namespace vitralo

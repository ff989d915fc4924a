/*
 * Packs one stock rectangle by beam search over guillotine layouts, as the alternative to the
 * classic search. A state is a stack of open rectangles plus a bit set of used panes and a score;
 * each step either places a pane in the top rectangle, which splits it in two, or closes that
 * rectangle as waste or offcut. Largeste repeats the search with a doubling beam width until a
 * limit, and a second pass may rearrange just the panes of the best layout. States live in pooled
 * slots, while decisions are kept as parent-linked records, from which ArboreDinDecizii rebuilds
 * the winning cut tree.
 */
#include "optimisation/engine/OptiGeamBeam.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace vitralo {

namespace {

using Ceas = std::chrono::steady_clock;

// Beam order: open and placed area, placed area, offcut area, largest
// offcut, fewer offcuts, older state.
inline bool MaiBunInFascicul(const TOptiGeamBeam::TLocInFascicul& a, const TOptiGeamBeam::TLocInFascicul& b)
{
    // Total is an upper bound on the pane area the state can still reach: with 300 placed and 500
    // open it ranks as 800, ahead of a state with 450 placed and 320 open.
    if (a.Total != b.Total)
        return a.Total > b.Total;
    if (a.SupUtil != b.SupUtil)
        return a.SupUtil > b.SupUtil;
    if (a.SupCap != b.SupCap)
        return a.SupCap > b.SupCap;
    if (a.SupMaxCap != b.SupMaxCap)
        return a.SupMaxCap > b.SupMaxCap;
    if (a.NrCap != b.NrCap)
        return a.NrCap < b.NrCap;
    // Serials are unique, so the order is total and the same search ranks its states the same way
    // whatever the sort algorithm does.
    return a.Serial < b.Serial;
}

// Between two states with the same key: a new one (its score and serial)
// against the one kept.
bool MaiBunAceeasiStare(const TScor& a, std::int64_t serialA, const TOptiGeamBeam::TLocInFascicul& b)
{
    // Equal keys stand for the same used panes and the same open rectangles, so pane area and open
    // area tie by construction and just the closed part is compared.
    if (a.SupCap != b.SupCap)
        return a.SupCap > b.SupCap;
    if (a.SupMaxCap != b.SupMaxCap)
        return a.SupMaxCap > b.SupMaxCap;
    if (a.SupMax2Cap != b.SupMax2Cap)
        return a.SupMax2Cap > b.SupMax2Cap;
    if (a.NrCap != b.NrCap)
        return a.NrCap < b.NrCap;
    if (a.Pierdut != b.Pierdut)
        return a.Pierdut < b.Pierdut;
    return serialA < b.Serial;
}

TOptiGeamBeam::TLocInFascicul Loc(const TScor& AScor, std::int64_t ASerial, int ASlot)
{
    return TOptiGeamBeam::TLocInFascicul {AScor.SupUtil + AScor.Deschis, AScor.SupUtil, AScor.SupCap, AScor.SupMaxCap,
        AScor.SupMax2Cap, AScor.Pierdut, ASerial, AScor.NrCap, ASlot};
}

// Between complete layouts.
bool MaiBunaImpachetare(const TScor& a, std::int64_t serialA, const TScor& b, std::int64_t serialB)
{
    // Here the largest offcut outranks the total, the reverse of the beam order: at equal pane
    // area, a single offcut of 500 beats two of 300, although those add up to 600.
    if (a.SupUtil != b.SupUtil)
        return a.SupUtil > b.SupUtil;
    if (a.SupMaxCap != b.SupMaxCap)
        return a.SupMaxCap > b.SupMaxCap;
    if (a.SupMax2Cap != b.SupMax2Cap)
        return a.SupMax2Cap > b.SupMax2Cap;
    if (a.SupCap != b.SupCap)
        return a.SupCap > b.SupCap;
    if (a.NrCap != b.NrCap)
        return a.NrCap < b.NrCap;
    return serialA < serialB;
}

// The multiplication after the xor makes the result depend on the order of the words, so callers
// must feed equal states in the same sequence.
inline void Amesteca(std::uint64_t& h, std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; }

inline std::uint64_t Cuvant(int v) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(v)); }

inline void AmestecaDreptunghi(std::uint64_t& h, const TDreptDeschis& d)
{
    Amesteca(h, Cuvant(d.X));
    Amesteca(h, Cuvant(d.Y));
    // Level and cut direction share one word: level 3 gives 7 after a vertical cut and 6 after a
    // horizontal one. Both matter because they decide which cuts are still allowed inside the
    // rectangle.
    Amesteca(h, Cuvant(2 * d.Nivel + (d.DirAnte == TDirTaiere::dtVERT ? 1 : 0)));
}

} // namespace

// Hashes stack height, used panes, then the rectangles from bottom to top. CheieCopil together
// with its callers must follow exactly this sequence, otherwise equal states would get different
// keys and not be merged.
std::uint64_t TOptiGeamBeam::CheieStare(const TStare& AStare)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    Amesteca(h, Cuvant(AStare.NrStiva));
    for (std::uint64_t w : AStare.Folosite)
        Amesteca(h, w);
    for (int i = 0; i < AStare.NrStiva; ++i)
        AmestecaDreptunghi(h, AStare.Stiva[std::size_t(i)]);
    return h;
}

// Key of a child without building it: ANrStiva is the child's stack height, APiesa the pane it
// adds (-1 for none). The top rectangle of S is left out because the child consumes it; the caller
// mixes in the rectangles that replace it.
std::uint64_t TOptiGeamBeam::CheieCopil(const TStare& S, int ANrStiva, int APiesa) const
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    Amesteca(h, Cuvant(ANrStiva));
    for (int w = 0; w < FCuvinte; ++w) {
        std::uint64_t v = S.Folosite[std::size_t(w)];
        if (APiesa >= 0 && w == APiesa / 64)
            v |= 1ULL << (APiesa % 64);
        Amesteca(h, v);
    }
    for (int i = 0; i < S.NrStiva - 1; ++i)
        AmestecaDreptunghi(h, S.Stiva[std::size_t(i)]);
    return h;
}

// Copies just the live part of the stack. The destination's buffer grows but does not shrink, so
// reused slots rarely allocate; entries at or above NrStiva are leftovers and must not be read.
void TOptiGeamBeam::CopiazaStare(TStare& ADest, const TStare& ASursa) const
{
    if (ADest.Stiva.size() < ASursa.Stiva.size())
        ADest.Stiva.resize(ASursa.Stiva.size());
    std::copy_n(ASursa.Stiva.begin(), ASursa.NrStiva, ADest.Stiva.begin());
    ADest.Folosite.resize(std::size_t(FCuvinte));
    std::copy_n(ASursa.Folosite.begin(), FCuvinte, ADest.Folosite.begin());
    ADest.NrStiva = ASursa.NrStiva;
    ADest.Scor = ASursa.Scor;
    ADest.Decizie = ASursa.Decizie;
    ADest.Serial = ASursa.Serial;
}

// Lists, per size class, the pane indices the next pass may use, in ascending order. Must run
// again whenever FAreRestrictie or FRestrictie changes, since the search reads these lists and not
// the restriction itself.
void TOptiGeamBeam::ReconstruiesteUtilizabile()
{
    FUtilizabile.resize(FClase.size());
    for (std::size_t c = 0; c < FClase.size(); ++c) {
        FUtilizabile[c].clear();
        for (int i : FClase[c].Indici) {
            if (DeOpti[std::size_t(i)].swMomentanExclus)
                continue;
            if (FAreRestrictie && (FRestrictie[std::size_t(i / 64)] & (1ULL << (i % 64))) == 0)
                continue;
            FUtilizabile[c].push_back(i);
        }
    }
}

bool TOptiGeamBeam::LimitaDepasita() const
{
    // A positive budget replaces the clock entirely, which keeps results reproducible. The count
    // is relative to the start of the pass, so the second pass gets a full budget of its own.
    if (FBuget > 0)
        return FStari - FStariLaPornire > FBuget;
    return Ceas::now() - FPornireTrecere > std::chrono::milliseconds(FTimpMs);
}

void TOptiGeamBeam::ProceseazaMesajeBeam()
{
    if (!DoProcessesMessages)
        return;
    const auto acum = Ceas::now();
    if (acum - FUltimeleMesaje >= std::chrono::milliseconds(500)) {
        DoProcessesMessages();
        // The clock is read again because the hook may take long; the next 500 ms count from its
        // return.
        FUltimeleMesaje = Ceas::now();
    }
}

// Empties the duplicate table in constant time: an entry is valid just while its Gen equals
// FGeneratie. When the counter reaches INT_MAX the entries are really reset, so that stale ones
// cannot match a reused number.
void TOptiGeamBeam::NouaGeneratie()
{
    if (FGeneratie == INT_MAX) {
        for (TIntrareVazut& e : FTabel)
            e.Gen = 0;
        FGeneratie = 1;
    } else {
        ++FGeneratie;
    }
}

void TOptiGeamBeam::IntroduceInTabel(std::uint64_t ACheie, int AIdx)
{
    TIntrareVazut& e = FTabel[std::size_t(CautaInTabel(ACheie))];
    e.Cheie = ACheie;
    e.Idx = AIdx;
    e.Gen = FGeneratie;
}

// Requires a free slot. PregatesteRulare guarantees one: the beam holds at most W slots and the
// candidates at most 4W + 1 before pruning, against a pool of 5W + 8.
int TOptiGeamBeam::AlocaSlot()
{
    const int slot = FLibere.back();
    FLibere.pop_back();
    return slot;
}

// Reduces the candidates to the best W and returns the other slots to the free list. Needs at
// least W candidates.
void TOptiGeamBeam::Poda(int W)
{
    // The order ends in the serial, so any sort keeps the same W states in
    // the same order; it reads the records kept beside the candidates, not
    // the pooled states.
    const auto inainte = [](const TLocInFascicul& a, const TLocInFascicul& b) { return MaiBunInFascicul(a, b); };
    std::nth_element(FLocuri.begin(), FLocuri.begin() + W, FLocuri.end(), inainte);
    std::sort(FLocuri.begin(), FLocuri.begin() + W, inainte);
    for (std::size_t i = std::size_t(W); i < FLocuri.size(); ++i)
        FLibere.push_back(FLocuri[i].Slot);
    FLocuri.resize(std::size_t(W));
    FCandidati.resize(std::size_t(W));
    // The dropped slots will be reused, so table entries pointing to them must die. A new
    // generation discards the whole table, then the survivors are entered again with their new
    // positions.
    NouaGeneratie();
    for (std::size_t i = 0; i < FLocuri.size(); ++i) {
        const int slot = FLocuri[i].Slot;
        FCandidati[i] = slot;
        FPozitie[std::size_t(slot)] = int(i);
        IntroduceInTabel(FCheiPool[std::size_t(slot)], slot);
    }
}

// Adds a state unless one with the same key is already among the candidates; then the better of
// the two keeps the slot. AConstruieste runs only when the state is kept, which spares the copy
// for rejected twins. FCandidati, FLocuri and FPozitie must stay in step: FPozitie maps a slot to
// its index in the other two.
template <typename Construieste>
void TOptiGeamBeam::Insereaza(
    std::uint64_t ACheie, const TScor& AScor, std::int64_t ASerial, Construieste&& AConstruieste)
{
    TIntrareVazut& e = FTabel[std::size_t(CautaInTabel(ACheie))];
    if (e.Gen == FGeneratie) {
        TLocInFascicul& loc = FLocuri[std::size_t(FPozitie[std::size_t(e.Idx)])];
        if (MaiBunAceeasiStare(AScor, ASerial, loc)) {
            AConstruieste(FStariPool[std::size_t(e.Idx)]);
            loc = Loc(AScor, ASerial, e.Idx);
        }
        return;
    }
    const int slot = AlocaSlot();
    AConstruieste(FStariPool[std::size_t(slot)]);
    FCheiPool[std::size_t(slot)] = ACheie;
    FPozitie[std::size_t(slot)] = int(FCandidati.size());
    FCandidati.push_back(slot);
    FLocuri.push_back(Loc(AScor, ASerial, slot));
    e.Cheie = ACheie;
    e.Idx = slot;
    e.Gen = FGeneratie;
    // Pruning waits until the list exceeds four beam widths, so its cost is spread over many
    // insertions: with FW = 2 the ninth candidate cuts the list back to 2.
    if (FCandidati.size() > std::size_t(4 * FW))
        Poda(FW);
}

void TOptiGeamBeam::AdaugaCandidat(TStare& O)
{
    Insereaza(CheieStare(O), O.Scor, O.Serial, [&](TStare& D) { CopiazaStare(D, O); });
}

// Builds the child in its slot from the parent: the stack without its top, then the NrVarf new
// rectangles, then the pane's bit. S must still be intact, so parents' slots may not be freed
// before the step ends.
void TOptiGeamBeam::AdaugaCopil(const TStare& S, const TCopil& C)
{
    Insereaza(C.Cheie, C.Scor, C.Serial, [&](TStare& D) {
        const int ramase = S.NrStiva - 1;
        if (D.Stiva.size() < S.Stiva.size())
            D.Stiva.resize(S.Stiva.size());
        std::copy_n(S.Stiva.begin(), ramase, D.Stiva.begin());
        for (int i = 0; i < C.NrVarf; ++i)
            D.Stiva[std::size_t(ramase + i)] = C.Varf[i];
        D.NrStiva = ramase + C.NrVarf;
        D.Folosite.resize(std::size_t(FCuvinte));
        std::copy_n(S.Folosite.begin(), FCuvinte, D.Folosite.begin());
        if (C.Piesa >= 0)
            D.Folosite[std::size_t(C.Piesa / 64)] |= 1ULL << (C.Piesa % 64);
        D.Scor = C.Scor;
        D.Decizie = C.Decizie;
        D.Serial = C.Serial;
    });
}

// Receives a layout with no open rectangle left and keeps it if it is the best of this run.
void TOptiGeamBeam::Termina(const TCopil& C)
{
    if (!FCelMaiBunRulare.Exista ||
        MaiBunaImpachetare(C.Scor, C.Serial, FCelMaiBunRulare.Scor, FCelMaiBunRulare.Serial)) {
        FCelMaiBunRulare.Exista = true;
        FCelMaiBunRulare.Scor = C.Scor;
        FCelMaiBunRulare.Serial = C.Serial;
        FCelMaiBunRulare.Decizie = C.Decizie;
    }
    // Good enough to stop: at most one offcut and a pane share strictly above 100 - FPierdereMin
    // percent. With an area of 1,000,000 and a limit of 5, 950,001 stops the search and 950,000
    // does not.
    if (C.Scor.NrCap <= 1 && 100 * C.Scor.SupUtil > FArie * (100 - FPierdereMin))
        FOprireTimpurie = true;
}

// Carries the run's best into the best of the whole call. Serials keep growing across runs, so on
// a full tie the earlier layout stays.
void TOptiGeamBeam::Comite()
{
    if (!FCelMaiBunRulare.Exista)
        return;
    if (!FCelMaiBunApel.Exista ||
        MaiBunaImpachetare(FCelMaiBunRulare.Scor, FCelMaiBunRulare.Serial, FCelMaiBunApel.Scor, FCelMaiBunApel.Serial))
        FCelMaiBunApel = FCelMaiBunRulare;
}

// Resets pool, lists and table for a run of width W. The pool is sized here and not during the
// run, because the steps hold references into it.
void TOptiGeamBeam::PregatesteRulare(int W)
{
    FW = W;
    const std::size_t marimePool = std::size_t(5 * W + 8);
    if (FStariPool.size() < marimePool) {
        FStariPool.resize(marimePool);
        FCheiPool.resize(marimePool);
        FPozitie.resize(marimePool);
    }
    FLibere.clear();
    FLibere.reserve(marimePool);
    for (std::size_t i = marimePool; i-- > 0;)
        FLibere.push_back(int(i));
    FFascicul.clear();
    FFascicul.reserve(std::size_t(4 * W + 4));
    FCandidati.clear();
    FLocuri.clear();
    FCandidati.reserve(std::size_t(4 * W + 4));
    FLocuri.reserve(std::size_t(4 * W + 4));
    // The table has a power-of-two size for masking and stays less than half full: W = 2 needs 10,
    // so F becomes 16, the table 32 and the mask 31.
    std::size_t F = 8;
    while (F < std::size_t(4 * W + 2))
        F *= 2;
    FTabel.assign(2 * F, TIntrareVazut {});
    FMasca = 2 * F - 1;
    FGeneratie = 1;
    FCelMaiBunRulare = {};
}

void TOptiGeamBeam::PuneRadacina()
{
    const int slot = AlocaSlot();
    TStare& radacina = FStariPool[std::size_t(slot)];
    // A placement raises the stack by one and a closing lowers it by one, so with n panes the
    // height never exceeds n + 1.
    const std::size_t marimeStiva = DeOpti.size() + 2;
    if (radacina.Stiva.size() < marimeStiva)
        radacina.Stiva.resize(marimeStiva);
    // The root counts as produced by a vertical cut at level 1, so by the rule in Resturi a
    // vertical first cut leaves its first remainder at level 1, while a horizontal one leaves it
    // at level 2.
    radacina.Stiva[0] = TDreptDeschis {FX, FY, 1, TDirTaiere::dtVERT, true, true};
    radacina.NrStiva = 1;
    radacina.Folosite.assign(std::size_t(FCuvinte), 0);
    radacina.Scor = TScor {};
    radacina.Scor.Deschis = FArie;
    // -1 ends the parent chain that the later walks over FDecizii follow.
    radacina.Decizie = -1;
    radacina.Serial = ++FStari;
    FFascicul.push_back(slot);
}

// The routines of a step are inline: they run for every state of every
// step, and calls between them cost a measurable share of the search.
inline void TOptiGeamBeam::AdaugaPlasarile(const TStare& S, const TDreptDeschis& T)
{
    // Only the classes whose pane fits T one way or the other can give a
    // move; they are visited in their sorted order.
    FIncadrareClase.PentruNod(T.X, T.Y, FLatMinTaiere);
    // At most 24 classes per rectangle yield children, taken from the largest area down. A class
    // that fits but has no free pane, or whose cuts are all refused, does not use up the
    // allowance.
    int claseProductive = 0;
    const std::size_t cuvinteClase = (FClase.size() + 63) / 64;
    for (std::size_t cuvant = 0; cuvant < cuvinteClase && claseProductive < 24; ++cuvant)
        for (std::uint64_t potrivite =
                 FIncadrareClase.Drepte(cuvant) | (FRotire ? FIncadrareClase.Intoarse(cuvant) : 0);
             potrivite != 0 && claseProductive < 24; potrivite &= potrivite - 1) {
            // Classes are packed 64 to a word: bit 6 of word 1 is class 70.
            const std::size_t c = cuvant * 64 + std::size_t(std::countr_zero(potrivite));
            const int piesa = PrimaPiesaLibera(S, c);
            if (piesa >= 0 && AdaugaPlasarileUneiPiese(S, T, piesa))
                ++claseProductive;
        }
}

// Panes of one class have identical sizes, so the first free one stands for them all and the beam
// is not filled with permutations of the same layout. Returns -1 when the class is used up.
inline int TOptiGeamBeam::PrimaPiesaLibera(const TStare& S, std::size_t AClasa) const
{
    for (int i : FUtilizabile[AClasa])
        if ((S.Folosite[std::size_t(i / 64)] & (1ULL << (i % 64))) == 0)
            return i;
    return -1;
}

// Tries the pane in up to four ways: k = 0 and 1 straight, 2 and 3 turned, even k with a vertical
// first cut and odd k with a horizontal one. Returns whether at least one child was produced.
inline bool TOptiGeamBeam::AdaugaPlasarileUneiPiese(const TStare& S, const TDreptDeschis& T, int APiesa)
{
    const TDeOptimizat& p = DeOpti[std::size_t(APiesa)];
    const std::int64_t arieT = std::int64_t(T.X) * T.Y;
    const bool radacinaColii = T.Radacina && FEsteCoala;
    bool aProdus = false;
    std::uint64_t cheieComuna = 0;
    for (int k = 0; k < 4; ++k) {
        const bool intors = k >= 2;
        if (intors && (!FRotire || p.X == p.Y))
            continue;
        const TDirTaiere dir = k % 2 == 0 ? TDirTaiere::dtVERT : TDirTaiere::dtORIZ;
        const bool vertical = dir == TDirTaiere::dtVERT;
        const int w = intors ? p.Y : p.X;
        const int h = intors ? p.X : p.Y;
        if (!IncapeIn(T.X, T.Y, FLatMinTaiere, w, h))
            continue;
        // A side strip narrower than the smallest pane side can take no pane, so the vertical
        // variant is dropped in favour of the horizontal one. On a sheet whose first cut must be
        // vertical the root is exempt, since there the horizontal variant is refused below.
        if (vertical && T.X - w < FFasieMin && !(T.Radacina && FRadacinaVerticala))
            continue;
        if (radacinaColii &&
            ((FDir == TDirPrimaTaietura::ptOrizontal && vertical) ||
                (FDir == TDirPrimaTaietura::ptVertical && !vertical)))
            continue;
        if (!NivelPermisPentru(FNivelImbricareMax, T.Nivel, T.X, T.Y, vertical, w, h))
            continue;

        // Every placement of this piece shares the key up to the two remainders.
        if (!aProdus)
            cheieComuna = CheieCopil(S, S.NrStiva + 1, APiesa);
        TCopil copil;
        copil.Piesa = APiesa;
        copil.Scor = S.Scor;
        copil.Scor.SupUtil += std::int64_t(p.X) * p.Y;
        const TResturi r = Resturi(T.X, T.Y, T.Nivel, T.DirAnte, dir, w, h, FKerf);
        // The second remainder goes on top and is filled first. For a 600 x 500 pane in 1000 x 800
        // with kerf 3, a vertical cut leaves 397 x 800 below and 600 x 297 on top. An exact fit
        // gives a zero or negative size, which the closing step ignores.
        copil.Varf[0] = TDreptDeschis {r.X1, r.Y1, r.Nivel1, r.Dir1, false, EsteUtil(r.X1, r.Y1)};
        copil.Varf[1] = TDreptDeschis {r.X2, r.Y2, r.Nivel2, r.Dir2, false, EsteUtil(r.X2, r.Y2)};
        copil.NrVarf = 2;
        // Deschis holds the area of just those open rectangles flagged Util, so T is subtracted
        // only if it had been counted.
        if (T.Util)
            copil.Scor.Deschis -= arieT;
        for (const TDreptDeschis& rest : copil.Varf)
            if (rest.Util)
                copil.Scor.Deschis += std::int64_t(rest.X) * rest.Y;
        copil.Cheie = cheieComuna;
        AmestecaDreptunghi(copil.Cheie, copil.Varf[0]);
        AmestecaDreptunghi(copil.Cheie, copil.Varf[1]);
        // Recorded by index, not pointer, because the vector reallocates as it grows.
        FDecizii.push_back(TDecizie {S.Decizie, APiesa, intors, dir});
        copil.Decizie = int(FDecizii.size()) - 1;
        copil.Serial = ++FStari;
        AdaugaCopil(S, copil);
        aProdus = true;
    }
    return aProdus;
}

// Child in which the top rectangle takes no further pane. True is returned only when this
// completed a layout and the search may stop early.
inline bool TOptiGeamBeam::AdaugaInchiderea(const TStare& S, const TDreptDeschis& T)
{
    TCopil inchis;
    inchis.Scor = S.Scor;
    if (T.X > 0 && T.Y > 0) {
        const std::int64_t arieT = std::int64_t(T.X) * T.Y;
        TScor& sc = inchis.Scor;
        if (T.Util)
            sc.Deschis -= arieT;
        if (EsteRestPierdere(FSauY, FSiY, T.X, T.Y)) {
            sc.Pierdut += arieT;
        } else {
            sc.NrCap += 1;
            sc.SupCap += arieT;
            // Keeps the two largest offcuts as they arrive: areas 5, 9, 7 end with 9 as the
            // largest and 7 as the second.
            if (arieT > sc.SupMaxCap) {
                sc.SupMax2Cap = sc.SupMaxCap;
                sc.SupMaxCap = arieT;
            } else {
                sc.SupMax2Cap = std::max(sc.SupMax2Cap, arieT);
            }
        }
    }
    FDecizii.push_back(TDecizie {S.Decizie, -1, false, TDirTaiere::dtVERT});
    inchis.Decizie = int(FDecizii.size()) - 1;
    inchis.Serial = ++FStari;
    // This was the last open rectangle, so the layout is complete and leaves the beam instead of
    // becoming a candidate.
    if (S.NrStiva == 1) {
        Termina(inchis);
        return FOprireTimpurie;
    }
    inchis.Cheie = CheieCopil(S, S.NrStiva - 1, -1);
    AdaugaCopil(S, inchis);
    return false;
}

// One beam search of width W. True means it ran to its end or met the early-stop condition, and
// its best was committed; on a limit or stop it returns false and its partial best is discarded.
// With n panes a complete layout takes at most 2n + 1 steps, as each placement adds one rectangle
// to close.
bool TOptiGeamBeam::RulareLatime(int W, bool FaraLimita)
{
    PregatesteRulare(W);
    PuneRadacina();
    FFasieMin = std::min(FSauY, FLatMin);
    FRadacinaVerticala = FEsteCoala && FDir == TDirPrimaTaietura::ptVertical;
    while (!swStopOptiComplet) {
        if (!FaraLimita) {
            if (LimitaDepasita())
                return false;
            ProceseazaMesajeBeam();
        }
        FCandidati.clear();
        FLocuri.clear();
        NouaGeneratie();

        // Each state grows by the placements in its top rectangle and by the
        // closing of that rectangle. A child is described (key, score, top of
        // its stack) before it is built, so that one merged into a better twin
        // is never copied.
        for (int s : FFascicul) {
            const TStare& S = FStariPool[std::size_t(s)];
            // T is a copy, while S refers into the pool, which keeps its size during a step.
            const TDreptDeschis T = S.Stiva[std::size_t(S.NrStiva - 1)];
            AdaugaPlasarile(S, T);
            if (AdaugaInchiderea(S, T)) {
                Comite();
                return true;
            }
        }

        if (FCandidati.size() > std::size_t(W))
            Poda(W);
        // Parents' slots are released only now, after their children have been built from them,
        // and before the swap, which puts the new beam in FFascicul.
        for (int s : FFascicul)
            FLibere.push_back(s);
        FFascicul.swap(FCandidati);
        if (FFascicul.empty()) {
            Comite();
            return true;
        }
    }
    return false;
}

// One pass: widths 1, 2, 4 and so on up to 4096, while the limit allows. Width 1 ignores the
// limit, so even a tiny time allowance yields a complete layout unless a stop comes.
void TOptiGeamBeam::Largeste()
{
    FPornireTrecere = Ceas::now();
    FUltimeleMesaje = FPornireTrecere;
    FStariLaPornire = FStari;
    FOprireTimpurie = false;
    for (int W = 1;; W *= 2) {
        if (!RulareLatime(W, W == 1))
            break;
        NrIncerc = FStari;
        if (FOprireTimpurie || W > 4095 || LimitaDepasita())
            break;
        if (OnStopCoala)
            OnStopCoala();
    }
}

// Replays the decisions that lead to AUltima and builds the working tree in AImp. The chain is
// collected from last to first, hence the reverse walk. False when the stack empties before the
// decisions do.
bool TOptiGeamBeam::ArboreDinDecizii(int AUltima, TImp& AImp)
{
    std::vector<int> lant;
    for (int d = AUltima; d >= 0; d = FDecizii[std::size_t(d)].Parinte)
        lant.push_back(d);
    TPasImp* radacina = FPool.Aloca();
    radacina->X = FX;
    radacina->Y = FY;
    radacina->Poz = -1;
    radacina->EsteCoala = FEsteCoala;
    radacina->DirTaiAnte = TDirTaiere::dtVERT;
    radacina->NivelImbricare = 1;
    AImp.PasImp = radacina;
    std::vector<TPasImp*> stiva {radacina};
    auto nodNou = [this](int X, int Y, TDirTaiere ADir, int ANivel) {
        TPasImp* n = FPool.Aloca();
        n->X = X;
        n->Y = Y;
        n->DirTaiAnte = ADir;
        n->NivelImbricare = ANivel;
        return n;
    };
    for (auto it = lant.rbegin(); it != lant.rend(); ++it) {
        if (stiva.empty())
            return false;
        const TDecizie& d = FDecizii[std::size_t(*it)];
        TPasImp* n = stiva.back();
        stiva.pop_back();
        if (d.Piesa < 0)
            continue;
        const TDeOptimizat& p = DeOpti[std::size_t(d.Piesa)];
        const int w = d.Rotit ? p.Y : p.X;
        const int h = d.Rotit ? p.X : p.Y;
        n->Poz = d.Piesa;
        n->Rotit = d.Rotit;
        n->PrimaTaiere = d.Taiere;
        const TResturi r = Resturi(n->X, n->Y, n->NivelImbricare, n->DirTaiAnte, d.Taiere, w, h, FKerf);
        n->Rest1 = nodNou(r.X1, r.Y1, r.Dir1, r.Nivel1);
        n->Rest2 = nodNou(r.X2, r.Y2, r.Dir2, r.Nivel2);
        // Same push order as the children in AdaugaPlasarileUneiPiese; swapping these two would
        // attach the following decisions to the wrong rectangles.
        stiva.push_back(n->Rest1);
        stiva.push_back(n->Rest2);
    }
    return true;
}

bool TOptiGeamBeam::IncearcaImpachetareAlternativa(
    int X, int Y, bool EsteCoala, int PierdereMin, int TimpMs, const TSetariProfile& Setari)
{
    FX = X;
    FY = Y;
    FEsteCoala = EsteCoala;
    FArie = std::int64_t(X) * Y;
    FPierdereMin = PierdereMin;
    FTimpMs = TimpMs;
    // Rounded up to whole units, so a 3.2 disc takes 4 and the layout never allows less than the
    // real kerf.
    FKerf = int(std::ceil(Setari.GrosimeDisc));
    FLatMinTaiere = Setari.LatMinTaiere;
    FSauY = Setari.AruncaXsauY;
    FSiY = Setari.AruncaXsiY;
    FRotire = Setari.Rotire;
    FDir = Setari.DirPrimaTaietura;
    FLatMin = 100000;
    for (const TDeOptimizat& p : DeOpti)
        FLatMin = std::min({FLatMin, p.X, p.Y});
    FCuvinte = int((DeOpti.size() + 63) / 64);

    FClase.clear();
    for (std::size_t i = 0; i < DeOpti.size(); ++i) {
        const TDeOptimizat& p = DeOpti[i];
        // Classes match on exact orientation: 600 x 400 and 400 x 600 are two classes, even with
        // rotation allowed.
        auto clasa =
            std::find_if(FClase.begin(), FClase.end(), [&](const TMarime& m) { return m.X == p.X && m.Y == p.Y; });
        if (clasa == FClase.end()) {
            FClase.push_back(TMarime {p.X, p.Y, std::int64_t(p.X) * p.Y, {}});
            clasa = FClase.end() - 1;
        }
        clasa->Indici.push_back(int(i));
    }
    // Area, then X, then Y is a total order over distinct sizes, so the visiting order does not
    // depend on how the panes were listed.
    std::sort(FClase.begin(), FClase.end(), [](const TMarime& a, const TMarime& b) {
        if (a.Arie != b.Arie)
            return a.Arie > b.Arie;
        if (a.X != b.X)
            return a.X > b.X;
        return a.Y > b.Y;
    });
    {
        std::vector<int> x, y;
        for (const TMarime& m : FClase) {
            x.push_back(m.X);
            y.push_back(m.Y);
        }
        FIncadrareClase.Construieste(x, y);
    }
    FAreRestrictie = false;
    ReconstruiesteUtilizabile();

    FreeTImp(Imp, FPool);
    // Widened before multiplying so that long times do not overflow. 50 ms at a rate of 200 gives
    // 10,000 states; a rate of 0 leaves the decision to the clock.
    FBuget = std::int64_t(TimpMs) * GlobalStariPeMs;
    FDecizii.clear();
    FStari = 0;
    FCelMaiBunApel = {};

    Largeste();

    if (FCelMaiBunApel.Exista && !swStopOptiComplet && FCelMaiBunApel.Scor.SupUtil > 0) {
        const TScor& b = FCelMaiBunApel.Scor;
        const std::int64_t pierdere = FArie - b.SupUtil - b.SupCap;
        // A sheet gets a second pass with several offcuts, with waste over 7%, or with exactly one
        // offcut and waste over 4%. On 7,222,500 a waste of 350,000 (4.8%) qualifies with one
        // offcut but not with none. Waste includes the kerf.
        const bool aDouaTrecere = EsteCoala
            ? (b.NrCap > 1 || 100 * pierdere > 7 * FArie || (b.NrCap == 1 && 100 * pierdere > 4 * FArie))
            : (FArie > 4000000 && (b.NrCap > 1 || 100 * pierdere > 7 * FArie));
        if (aDouaTrecere) {
            FRestrictie.assign(std::size_t(FCuvinte), 0);
            // Restricts the second pass to the panes of the best layout. It cannot cover more
            // area, but may arrange the same panes with better offcuts. FDecizii is kept, as the
            // best so far still points into it.
            for (int d = FCelMaiBunApel.Decizie; d >= 0; d = FDecizii[std::size_t(d)].Parinte) {
                const int piesa = FDecizii[std::size_t(d)].Piesa;
                if (piesa >= 0)
                    FRestrictie[std::size_t(piesa / 64)] |= 1ULL << (piesa % 64);
            }
            FAreRestrictie = true;
            ReconstruiesteUtilizabile();
            Largeste();
            FAreRestrictie = false;
        }
    }

    NrIncerc = FStari;
    const bool areBun = FCelMaiBunApel.Exista && FCelMaiBunApel.Scor.SupUtil >= 1;
    // Without a single placed pane the caller falls back to the classic search. After a stop the
    // method returns true instead, so that no further search starts.
    if (!areBun && !swStopOptiComplet) {
        NrStariTotal += FStari;
        return false;
    }
    Imp.X = X;
    Imp.Y = Y;
    Imp.Coala = EsteCoala;
    if (areBun) {
        ArboreDinDecizii(FCelMaiBunApel.Decizie, Imp);
        const TScor& b = FCelMaiBunApel.Scor;
        SupUtil = b.SupUtil;
        SupCap = b.SupCap;
        SupMaxCap = b.SupMaxCap;
        SupMax2Cap = b.SupMax2Cap;
        NrCap = b.NrCap;
        Pierd = FArie - SupUtil - SupCap;
    } else {
        // Stopped before a layout with panes was found: no tree, and the whole rectangle is
        // reported as lost.
        Imp.PasImp = nullptr;
        SupUtil = 0;
        SupCap = 0;
        SupMaxCap = 0;
        SupMax2Cap = 0;
        NrCap = 1000;
        Pierd = FArie;
    }
    NrStariTotal += FStari;
    return true;
}

} // namespace vitralo

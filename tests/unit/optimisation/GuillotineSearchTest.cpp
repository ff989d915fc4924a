/*
 * Drives the search that fills one rectangle with panes by guillotine cuts, from the placements of
 * a single node up to whole runs with a budget. The node tests load settings and pieces with
 * Pregateste, make a root with Nod, step it with ExtindeNod or UrmatoareaImpachetare until that
 * returns false, and hand it back with Elibereaza. The run tests call Cauta instead and read the
 * counters and the best layout it leaves. Nodes are counted by the search object, so
 * NoduriFolosite at 0 shows that a test or a search has returned what it took.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

// The both-sides limit AruncaXsiY stays 0, so AruncaXsauY alone decides what is too narrow to
// keep. Passing 0 for it, for LatMinTaiere and for the kerf switches those rules off, which lets a
// test look at one rule at a time.
TSetariProfile Setari(int AruncaXsauY, int LatMinTaiere, double Kerf, bool Rotire,
    TDirPrimaTaietura Dir = TDirPrimaTaietura::ptIndiferent)
{
    TSetariProfile s;
    s.AruncaXsauY = AruncaXsauY;
    s.AruncaXsiY = 0;
    s.LatMinTaiere = LatMinTaiere;
    s.GrosimeDisc = Kerf;
    s.Rotire = Rotire;
    s.DirPrimaTaietura = Dir;
    return s;
}

// Every placement ExtindeNod gives one node, as "v"/"o" for the first cut and
// an "r" before it for a turned pane.
std::string Placari(TCautarePeDreptunghi& m, TPasImp* N)
{
    std::string s;
    // One call moves the node on to its next placement, replacing the previous one, so the fields
    // have to be read inside the loop. When the call returns false the node is a free leaf again.
    while (m.ExtindeNod(N))
        s += std::string(N->Rotit ? "r" : "") + (N->PrimaTaiere == TDirTaiere::dtVERT ? "v" : "o");
    return s;
}

TEST(GuillotineSearch, FitLeavesAtLeastTheNarrowestStripOrFillsTheSide)
{
    struct Caz {
        int latime;
        bool incape;
    };
    // The node is 1000 wide with a narrowest strip of 20 and no kerf: 980 leaves exactly 20 and
    // fits, 990 leaves 10 and is refused, 1000 fills the side and needs no cut, and 1001 is too
    // wide.
    const Caz cazuri[] = {{1000, true}, {980, true}, {990, false}, {1001, false}, {500, true}};
    for (const Caz& c : cazuri) {
        TCautarePeDreptunghi m;
        m.Pregateste(Setari(0, 20, 0, false), PieseDin({{c.latime, 100}}));
        TPasImp* n = m.Nod(1000, 500, false);
        EXPECT_EQ(m.ExtindeNod(n), c.incape) << c.latime;
        m.Elibereaza(n);
    }
}

TEST(GuillotineSearch, FourPlacementsWithKerfAndStages)
{
    TCautarePeDreptunghi m;
    m.Pregateste(Setari(100, 0, 3.2, true), PieseDin({{600, 400}})); // kerf 3.2 counts as 4
    TPasImp* n = m.Nod(1000, 700, false);
    struct Asteptat {
        bool rotit;
        TDirTaiere dir;
        int r1x, r1y, r2x, r2y;
        int n1, n2;
    };
    // A vertical first cut gives Rest1 the full height and Rest2 the pane's width: 1000 - 600 - 4
    // = 396 by 700, and 600 by 700 - 400 - 4 = 296. A horizontal one gives Rest1 the full width,
    // 1000 x 296, and leaves 396 x 400 beside the pane. Turning the pane swaps 600 and 400 in the
    // same sums. The last two numbers are the stages: starting with a horizontal cut costs one
    // stage more.
    const Asteptat asteptate[] = {
        {false, TDirTaiere::dtVERT, 396, 700, 600, 296, 1, 2},
        {false, TDirTaiere::dtORIZ, 1000, 296, 396, 400, 2, 3},
        {true, TDirTaiere::dtVERT, 596, 700, 400, 96, 1, 2},
        {true, TDirTaiere::dtORIZ, 1000, 96, 596, 600, 2, 3},
    };
    for (const Asteptat& a : asteptate) {
        ASSERT_TRUE(m.ExtindeNod(n));
        EXPECT_EQ(n->Rotit, a.rotit);
        EXPECT_EQ(n->PrimaTaiere, a.dir);
        EXPECT_EQ(n->Rest1->X, a.r1x);
        EXPECT_EQ(n->Rest1->Y, a.r1y);
        EXPECT_EQ(n->Rest2->X, a.r2x);
        EXPECT_EQ(n->Rest2->Y, a.r2y);
        EXPECT_EQ(n->Rest1->NivelImbricare, a.n1);
        EXPECT_EQ(n->Rest2->NivelImbricare, a.n2);
        EXPECT_EQ(n->Rest1->DirTaiAnte, a.dir);
        // The second remainder comes from a cut at right angles to the first, so its previous
        // direction has to differ from that of Rest1.
        EXPECT_NE(n->Rest2->DirTaiAnte, a.dir);
        // The piece stays marked while the node holds it, which keeps the node's own remainders
        // from placing it again.
        EXPECT_TRUE(m.Piese()[0].swFolosit);
    }
    // Running out of placements undoes the last one: the node loses its piece and remainders, and
    // the piece is free for other nodes.
    EXPECT_FALSE(m.ExtindeNod(n));
    EXPECT_EQ(n->Poz, -1);
    EXPECT_EQ(n->Rest1, nullptr);
    EXPECT_FALSE(m.Piese()[0].swFolosit);
    m.Elibereaza(n);
    EXPECT_EQ(m.NoduriFolosite(), 0u);
}

TEST(GuillotineSearch, StageLimitRestrictsTheVariants)
{
    // M is the limit on stages and L the stage of the node. The rows fit odd stages cutting
    // vertically and even ones horizontally, with a second cut needed unless the pane fills the
    // side. At M 3, L 2 a 400 x 300 pane can go horizontal at 2 and vertical at 3, but starting
    // vertically would need stages 3 and 4. At 400 x 500 the pane fills the height, so the
    // vertical cut at stage 3 is enough. M 0 means no limit.
    struct Caz {
        int M, L, w, h;
        const char* placari;
    };
    // Node 1000 x 500, no waste limit (no narrow-strip refusals), no turning.
    const Caz cazuri[] = {
        {0, 5, 400, 300, "vo"},
        {3, 3, 400, 300, ""},
        {3, 3, 400, 500, "v"},
        {3, 2, 400, 300, "o"},
        {3, 2, 400, 500, "vo"},
        {2, 2, 400, 300, ""},
        {2, 2, 1000, 300, "o"},
        {2, 1, 400, 300, "v"},
        {2, 1, 1000, 300, "vo"},
        {3, 1, 400, 300, "vo"},
        {4, 2, 400, 300, "vo"},
    };
    for (const Caz& c : cazuri) {
        TCautarePeDreptunghi m;
        m.Pregateste(Setari(0, 0, 0, false), PieseDin({{c.w, c.h}}), c.M);
        TPasImp* n = m.Nod(1000, 500, false, c.L);
        EXPECT_EQ(Placari(m, n), c.placari) << "M " << c.M << " L " << c.L << " " << c.w << "x" << c.h;
        m.Elibereaza(n);
    }
}

TEST(GuillotineSearch, NarrowStripAndFirstCutRules)
{
    struct Caz {
        bool radacinaColii;
        TDirPrimaTaietura dir;
        int w, h;
        const char* placari;
    };
    using D = TDirPrimaTaietura;
    // Waste limit 100: a vertical cut may not leave a strip below 100 beside the pane.
    const Caz cazuri[] = {
        {false, D::ptIndiferent, 950, 300, "o"}, {true, D::ptIndiferent, 950, 300, "o"},
        {true, D::ptVertical, 950, 300, "v"}, // allowed as the very first cut only
        {false, D::ptVertical, 950, 300, "o"}, {true, D::ptOrizontal, 950, 300, "o"},
        {true, D::ptOrizontal, 400, 300, "o"}, {true, D::ptVertical, 400, 300, "v"},
        {false, D::ptOrizontal, 400, 300, "vo"}, // offcut roots ignore the direction
        {false, D::ptIndiferent, 1000, 300, "o"}, // an exact width leaves a strip of 0
    };
    for (const Caz& c : cazuri) {
        TCautarePeDreptunghi m;
        // LatMinTaiere is 0 here, so the strip of 50 beside a 950 pane passes the fit check and a
        // refusal can come only from the waste limit or the direction.
        m.Pregateste(Setari(100, 0, 0, false, c.dir), PieseDin({{c.w, c.h}}));
        // The flag marks the root of a whole sheet, the one place where the wanted direction of
        // the first cut applies.
        TPasImp* n = m.Nod(1000, 1000, c.radacinaColii);
        EXPECT_EQ(Placari(m, n), c.placari) << c.radacinaColii << " " << int(c.dir) << " " << c.w;
        m.Elibereaza(n);
    }
}

TEST(GuillotineSearch, SquaresAreNotTurnedAndEqualSizesAreTriedOncePerNode)
{
    {
        TCautarePeDreptunghi m;
        m.Pregateste(Setari(0, 0, 0, true), PieseDin({{300, 300}}));
        TPasImp* n = m.Nod(1000, 1000, false);
        EXPECT_EQ(Placari(m, n), "vo");
        m.Elibereaza(n);
    }
    {
        TCautarePeDreptunghi m;
        m.Pregateste(Setari(0, 0, 0, true), PieseDin({{600, 400}, {600, 400}, {600, 400}, {500, 300}}));
        TPasImp* n = m.Nod(1000, 1000, false);
        // Pieces 0, 1 and 2 have one size, so piece 0 stands for all three: four placements of it,
        // then four of piece 3, and none that differ only in which equal piece was taken.
        std::string poz;
        while (m.ExtindeNod(n))
            poz += std::to_string(n->Poz);
        EXPECT_EQ(poz, "00003333");
        m.Elibereaza(n);
    }
}

TEST(GuillotineSearch, OdometerOrderOfLayouts)
{
    TCautarePeDreptunghi m;
    m.Pregateste(Setari(0, 0, 0, false), PieseDin({{6, 5}, {4, 5}}));
    TPasImp* radacina = m.Nod(10, 5, false);
    std::vector<std::string> impachetari;
    // The deepest node advances first, like the last wheel of an odometer, and its parent moves on
    // when it runs out. Two choices of first piece, two cuts for it and two for the other piece
    // give 2 x 2 x 2 = 8 layouts. The list pins the order too, because a budget cuts the sequence
    // short and the order then decides which layouts are seen.
    while (m.UrmatoareaImpachetare(radacina))
        impachetari.push_back(Descrie(radacina));
    const std::vector<std::string> asteptate = {
        "10x5[p0sv 4x5[p1sv 0x5 4x0] 6x0]",
        "10x5[p0sv 4x5[p1so 4x0 0x5] 6x0]",
        "10x5[p0so 10x0 4x5[p1sv 0x5 4x0]]",
        "10x5[p0so 10x0 4x5[p1so 4x0 0x5]]",
        "10x5[p1sv 6x5[p0sv 0x5 6x0] 4x0]",
        "10x5[p1sv 6x5[p0so 6x0 0x5] 4x0]",
        "10x5[p1so 10x0 6x5[p0sv 0x5 6x0]]",
        "10x5[p1so 10x0 6x5[p0so 6x0 0x5]]",
    };
    EXPECT_EQ(impachetari, asteptate);
    m.Elibereaza(radacina);
}

// Capitals describe the stored best and small letters the new layout: pane area, number of
// offcuts, their total area, the largest and the second largest.
struct CazAcceptare {
    std::int64_t U;
    int N;
    std::int64_t C, M1, M2;
    std::int64_t u;
    int n;
    std::int64_t c, m1, m2;
    bool acceptat;
};

TEST(GuillotineSearch, AcceptanceOfABetterLayout)
{
    // Offcuts count only when the pane areas are equal. Against a single offcut of 400, offcuts of
    // 390 and 100 win but 380 and 100 lose: the largest may shrink a little if a second one makes
    // up for it. An exact tie is refused, so the layout found first stays.
    const CazAcceptare cazuri[] = {
        // more or less pane area decides alone
        {500, 1, 400, 400, 0, 501, 0, 0, 0, 0, true},
        {500, 0, 0, 0, 0, 499, 5, 900, 500, 100, false},
        // best without offcuts
        {500, 0, 0, 0, 0, 500, 0, 0, 0, 0, false},
        {500, 0, 0, 0, 0, 500, 1, 10, 10, 0, true},
        // best with one offcut of 400
        {500, 1, 400, 400, 0, 500, 1, 500, 500, 0, true},
        {500, 1, 400, 400, 0, 500, 2, 490, 390, 100, true},
        {500, 1, 400, 400, 0, 500, 1, 390, 390, 0, false},
        {500, 1, 400, 400, 0, 500, 2, 480, 380, 100, false},
        {500, 1, 400, 400, 0, 500, 1, 400, 400, 0, false},
        {500, 1, 400, 400, 0, 500, 2, 500, 400, 100, true},
        // best with offcuts 500 and 100
        {500, 2, 600, 500, 100, 500, 2, 650, 600, 50, true},
        {500, 2, 600, 500, 100, 500, 2, 650, 450, 200, false},
        {500, 2, 600, 500, 100, 500, 1, 560, 560, 0, true},
        {500, 2, 600, 500, 100, 500, 1, 550, 550, 0, false},
        {500, 2, 600, 500, 100, 500, 2, 610, 500, 110, true},
        {500, 2, 600, 500, 100, 500, 3, 700, 500, 100, true},
        {500, 2, 600, 500, 100, 500, 2, 600, 500, 100, false},
        {500, 2, 600, 500, 100, 500, 2, 800, 495, 305, true},
        // best with three offcuts 500, 100, 50: sums compare strictly
        {500, 3, 650, 500, 100, 500, 0, 0, 0, 0, false},
        {500, 3, 650, 500, 100, 500, 1, 590, 590, 0, true},
        {500, 3, 650, 500, 100, 500, 1, 560, 560, 0, false},
        {500, 3, 650, 500, 100, 500, 2, 600, 550, 50, false},
        {500, 3, 650, 500, 100, 500, 2, 610, 500, 110, true},
        {500, 3, 650, 500, 100, 500, 3, 651, 500, 100, true},
        {500, 3, 650, 500, 100, 500, 3, 650, 500, 100, false},
        // the initial best is beaten by the first layout
        {0, 1000, 0, 0, 0, 1, 0, 0, 0, 0, true},
    };
    for (const CazAcceptare& c : cazuri) {
        TCautarePeDreptunghi m;
        // Planting the figures of the best layout lets the comparison be tested without running a
        // search.
        m.SeteazaCifre({c.U, c.N, c.C, c.M1, c.M2, 0});
        EXPECT_EQ(m.EsteMaiBuna(c.u, c.n, c.c, c.m1, c.m2), c.acceptat)
            << "best N " << c.N << " M1 " << c.M1 << " M2 " << c.M2 << "; new n " << c.n << " m1 " << c.m1 << " m2 "
            << c.m2;
    }
}

TEST(GuillotineSearch, EarlyStopOnAGoodLayout)
{
    struct Caz {
        int pierdereMin;
        bool oprit;
    };
    // One pane covers 95 % of the sheet and leaves no offcut; 95 % is not more than 95 %.
    for (const Caz& c : {Caz {8, true}, Caz {6, true}, Caz {5, false}, Caz {0, false}}) {
        TCautarePeDreptunghi m;
        std::vector<QString> etichete;
        m.OnSetLblNrIncercCaption = [&](const QString& t) { etichete.push_back(t); };
        m.Pregateste(Setari(100, 0, 0, false), PieseDin({{1000, 950}}));
        m.Cauta(1000, 1000, true, c.pierdereMin, 1000);
        EXPECT_EQ(m.Cifre().SupUtil, 950000);
        // The stop comes before the layout is counted, hence 0. Without it the count is 1: the
        // pane fills the width, so the vertical cut is refused for its strip of 0 and only the
        // horizontal placement remains.
        EXPECT_EQ(m.NrIncerc, c.oprit ? 0 : 1) << c.pierdereMin;
        EXPECT_EQ(etichete.size(), c.oprit ? 1u : 0u);
        // The working tree has to be given up on both ways out, by the early stop and by running
        // out of layouts.
        EXPECT_EQ(m.InLucru().PasImp, nullptr);
    }
}

TEST(GuillotineSearch, LayoutBudgetIsCountedExactly)
{
    std::vector<std::pair<int, int>> piese;
    for (int i = 0; i < 12; ++i)
        piese.push_back({100 + 37 * i, 80 + 23 * i});
    for (std::int64_t buget : {1, 37, 500}) {
        TCautarePeDreptunghi m;
        int opriri = 0;
        m.OnStopCoala = [&] { ++opriri; };
        m.Pregateste(Setari(50, 0, 3, true), PieseDin(piese));
        m.Cauta(2000, 1500, true, 0, buget);
        // The count must hit the budget exactly, since with a positive rate the budget is what
        // ends a run and makes it repeatable.
        EXPECT_EQ(m.NrIncerc, buget);
        EXPECT_EQ(m.NrIncercTotal, buget);
        EXPECT_EQ(opriri, 1);
        ASSERT_NE(m.CelMaiBun().PasImp, nullptr);
    }
    // Fewer layouts than the budget: the search runs out without a stop.
    TCautarePeDreptunghi m;
    int opriri = 0;
    m.OnStopCoala = [&] { ++opriri; };
    m.Pregateste(Setari(0, 0, 0, false), PieseDin({{6, 5}, {4, 5}}));
    // These are the eight layouts listed in OdometerOrderOfLayouts, far below the budget of 1000,
    // so the stop hook stays silent.
    m.Cauta(10, 5, false, 0, 1000);
    EXPECT_EQ(m.NrIncerc, 8);
    EXPECT_EQ(opriri, 0);
}

TEST(GuillotineSearch, NothingFitsLeavesNoLayout)
{
    TCautarePeDreptunghi m;
    m.Pregateste(Setari(0, 0, 0, true), PieseDin({{3000, 2000}}));
    m.Cauta(1000, 1000, true, 0, 100);
    EXPECT_EQ(m.CelMaiBun().PasImp, nullptr);
    // These are the starting figures, untouched: 1000 offcuts as a best that the first real layout
    // beats, and the whole 1000 x 1000 rectangle as loss.
    EXPECT_EQ(m.Cifre().NrCap, 1000);
    EXPECT_EQ(m.Cifre().Pierd, 1000000);
    EXPECT_EQ(m.NoduriFolosite(), 0u);
}

TEST(GuillotineSearch, PendingStopSearchesNothing)
{
    TCautarePeDreptunghi m;
    m.Pregateste(Setari(0, 0, 0, true), PieseDin({{300, 200}, {250, 100}}));
    // The flag is set after Pregateste, and Cauta has to honour it instead of clearing it at its
    // start.
    m.swStopOptiComplet = true;
    m.Cauta(1000, 1000, true, 0, 100);
    EXPECT_EQ(m.NrIncerc, 0);
    EXPECT_EQ(m.CelMaiBun().PasImp, nullptr);
    EXPECT_EQ(m.NoduriFolosite(), 0u);
}

} // namespace
} // namespace vitralo::testing

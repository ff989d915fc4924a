// The independent check of a result: a hand-made valid plan, and one fault
// at a time put into it.

#include "EngineTestSupport.h"

#include "support/CutTreeBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace vitralo::testing {
namespace {

TDeOptimizat Piesa(int X, int Y, int ANrCrt)
{
    TDeOptimizat p;
    p.X = X;
    p.Y = Y;
    p.NrCrt = ANrCrt;
    p.NumeCom = QStringLiteral("C1");
    return p;
}

const TDeOptimizat A = Piesa(500, 300, 1);
const TDeOptimizat B = Piesa(400, 300, 2);
const TDeOptimizat C = Piesa(480, 250, 3);
const TDeOptimizat D = Piesa(400, 290, 4);

// One sheet of 1000 x 600, kerf 4. A in the corner, cut vertically; to its
// right B, cut vertically, with D above it; above A, C with a horizontal
// first cut: stages 1 (the cuts beside A and B), 2 (above A, above B and
// above C) and 3 (beside C).
std::unique_ptr<TPasTaiere> ArborePlan()
{
    auto peB = NodCuGeam(400, 296, D, TDirTaiere::dtORIZ, Frunza(400, 2), Frunza(-4, 290));
    auto dreapta = NodCuGeam(496, 600, B, TDirTaiere::dtVERT, Frunza(92, 600), std::move(peB));
    auto peA = NodCuGeam(500, 296, C, TDirTaiere::dtORIZ, Frunza(500, 42), Frunza(16, 250));
    return NodCuGeam(1000, 600, A, TDirTaiere::dtVERT, std::move(dreapta), std::move(peA));
}

TGeamOpti Plan()
{
    TGeamOpti g;
    g.Setari.GrosimeDisc = 3.5; // counts as 4
    g.Setari.Rotire = true;
    g.ListaInit = {A, B, C, D};
    TOptimizat o = Folosit(1000, 600, ArborePlan());
    o.CodCoala = QStringLiteral("S1");
    g.Opti.push_back(std::move(o));
    return g;
}

bool AreEroarea(const TVerificarePlan& v, const std::string& AText)
{
    for (const std::string& e : v.Erori)
        if (e.find(AText) != std::string::npos)
            return true;
    return false;
}

TEST(PlanValidity, AValidPlanAndItsStages)
{
    const TGeamOpti g = Plan();
    for (int etape : {0, 3, 4}) {
        const TVerificarePlan v = VerificaPlan(g, etape);
        EXPECT_TRUE(v.Erori.empty()) << etape << ": " << (v.Erori.empty() ? "" : v.Erori.front());
        EXPECT_EQ(v.Plasate, 4);
        EXPECT_TRUE(v.Neplasate.empty());
    }
    // The cut beside C is the third stage; D fills its node's width, so the
    // cut above it is its only one (stage 2).
    const TVerificarePlan doua = VerificaPlan(g, 2);
    ASSERT_EQ(doua.Erori.size(), 1u);
    EXPECT_NE(doua.Erori[0].find("pane 480x250 at 0x304 needs stage 3 over the limit 2"), std::string::npos)
        << doua.Erori[0];
}

TEST(PlanValidity, EachFaultIsFound)
{
    struct Caz {
        const char* defect;
        std::function<void(TGeamOpti&)> strica;
        const char* eroare; // a part of one of the lines
    };
    const Caz cazuri[] = {
        {"a wider kerf than the plan was cut with", [](TGeamOpti& g) { g.Setari.GrosimeDisc = 5; },
            "Rest1 496x600 where the cut leaves 495x600"},
        {"a pane placed twice",
            [](TGeamOpti& g) {
                g.Opti.push_back(
                    Folosit(600, 400, NodCuGeam(600, 400, A, TDirTaiere::dtVERT, Frunza(96, 400), Frunza(500, 96))));
            },
            "sheet 2: pane 500x300 at 0x0 is no requested piece left"},
        {"a turned pane with turning off",
            [](TGeamOpti& g) {
                g.Setari.Rotire = false;
                g.Opti[0].PasTaiere->Rest1->Rest2->Rotit = true;
            },
            "pane 290x400 at 504x304 turned with turning off"},
        {"a tree on a smaller sheet", [](TGeamOpti& g) { g.Opti[0].X = 900; }, "pane 400x300 at 504x0 outside 900x600"},
        {"a remainder larger than its cut leaves, with a pane over another",
            [](TGeamOpti& g) {
                TDeOptimizat lat = Piesa(900, 250, 5);
                g.ListaInit.push_back(lat);
                g.Opti[0].PasTaiere->Rest2 =
                    NodCuGeam(1000, 296, lat, TDirTaiere::dtORIZ, Frunza(1000, 42), Frunza(96, 250));
            },
            "panes at 504x304 and 0x304 closer than the kerf"},
        {"a pane wider than its node", [](TGeamOpti& g) { g.Opti[0].PasTaiere->Rest2->Geam->X = 520; },
            "does not fit its node 500x296"},
    };
    for (const Caz& c : cazuri) {
        TGeamOpti g = Plan();
        c.strica(g);
        const TVerificarePlan v = VerificaPlan(g, 3);
        std::string toate;
        for (const std::string& e : v.Erori)
            toate += e + "\n";
        EXPECT_TRUE(AreEroarea(v, c.eroare)) << c.defect << ":\n" << toate;
    }
}

TEST(PlanValidity, PiecesNoTreeHoldsAreListed)
{
    TGeamOpti g = Plan();
    g.ListaInit.push_back(Piesa(2000, 2000, 9)); // too large for the sheet: dropped and reported
    g.ListaInit.push_back(C); // asked for twice, placed once
    const TVerificarePlan v = VerificaPlan(g, 3);
    EXPECT_TRUE(v.Erori.empty());
    EXPECT_EQ(v.Neplasate, (std::vector<int> {4, 5}));
}

} // namespace
} // namespace vitralo::testing

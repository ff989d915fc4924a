#include "optimisation/export/CutLines.h"
#include "ExportPlans.h"
#include "optimisation/export/ExportHandlers.h"

#include <gtest/gtest.h>

using namespace vitralo;
using namespace vitralo::testing;

namespace {

TLinie L(int x1, int y1, int x2, int y2, TDirTaiere dir) { return {x1, y1, x2, y2, dir}; }

std::string Text(const TArrayOfTLinie& linii)
{
    std::string s;
    for (const TLinie& l : linii)
        s += "(" + std::to_string(l.X1) + "," + std::to_string(l.Y1) + ")-(" + std::to_string(l.X2) + "," +
            std::to_string(l.Y2) + (l.DirTaiere == TDirTaiere::dtVERT ? ")V " : ")O ");
    return s;
}

} // namespace

TEST(CutLines, ExtractionFollowsTheTreeAndPullsIn)
{
    const TGeamOpti plan = PlanMic();
    TArrayOfTLinie linii;
    ExtrageLiniiTaiere(plan.Opti[0], linii, false);
    EXPECT_EQ(Text(linii),
        "(1000,0)-(1000,2250)V (1000,700)-(0,700)O (500,700)-(500,2250)V (500,1500)-(0,1500)O "
        "(1000,1500)-(500,1500)O (2200,0)-(2200,2250)V (2200,1000)-(3210,1000)O ");
    ExtrageLiniiTaiere(plan.Opti[0], linii, true);
    EXPECT_EQ(linii[0], L(1000, 1, 1000, 2249, V));
    EXPECT_EQ(linii[1], L(1000, 700, 1, 700, O));
    EXPECT_EQ(linii[6], L(2200, 1000, 3209, 1000, O));

    // A pane that fills its sheet leaves nothing to cut.
    ExtrageLiniiTaiere(plan.Opti[2], linii, true);
    EXPECT_TRUE(linii.empty());

    // A full-width line on a 3210 x 2250 sheet keeps 1 mm inside both edges.
    const TOptimizat coala = Coala(3210, 2250, Nod(3210, 2250, {3210, 500}, O, Frunza(3210, 1750), Frunza(0, 500)));
    ExtrageLiniiTaiere(coala, linii, true);
    ASSERT_EQ(linii.size(), 1u);
    EXPECT_EQ(linii[0], L(1, 500, 3209, 500, O));
}

TEST(CutLines, MergeJoinsOnlyLinesTouchingEndToStart)
{
    struct Caz {
        const char* nume;
        TArrayOfTLinie intrare;
        TArrayOfTLinie asteptat;
    };
    const Caz cazuri[] = {
        {"touching horizontals", {L(0, 700, 1000, 700, O), L(1000, 700, 2500, 700, O)}, {L(0, 700, 2500, 700, O)}},
        {"other height", {L(0, 700, 1000, 700, O), L(1000, 700, 2500, 701, O)},
            {L(0, 700, 1000, 700, O), L(1000, 700, 2500, 701, O)}},
        {"reversed lines normalised first", {L(1000, 700, 0, 700, O), L(2500, 700, 1000, 700, O)},
            {L(0, 700, 2500, 700, O)}},
        {"joined at the front", {L(1000, 5, 2000, 5, O), L(0, 5, 1000, 5, O)}, {L(0, 5, 2000, 5, O)}},
        {"verticals in a chain", {L(3, 0, 3, 10, V), L(3, 10, 3, 20, V), L(3, 20, 3, 30, V)}, {L(3, 0, 3, 30, V)}},
        // A line that grows is not compared again with the lines already passed.
        {"passed lines are not revisited", {L(3, 0, 3, 10, V), L(3, 20, 3, 30, V), L(3, 10, 3, 20, V)},
            {L(3, 0, 3, 20, V), L(3, 20, 3, 30, V)}},
        {"overlap stays apart", {L(0, 1, 10, 1, O), L(5, 1, 15, 1, O)}, {L(0, 1, 10, 1, O), L(5, 1, 15, 1, O)}},
        {"different direction stays apart", {L(0, 1, 10, 1, O), L(10, 1, 20, 1, V)},
            {L(0, 1, 10, 1, O), L(10, 1, 20, 1, V)}},
        {"empty", {}, {}},
    };
    for (const Caz& c : cazuri) {
        TArrayOfTLinie linii = c.intrare;
        UnesteLiniiColiniare(linii);
        EXPECT_EQ(Text(linii), Text(c.asteptat)) << c.nume;
    }
}

TEST(CutLines, OrderTakesTheNearestEndFirst)
{
    struct Caz {
        const char* nume;
        TArrayOfTLinie intrare;
        TArrayOfTLinie asteptat;
    };
    const Caz cazuri[] = {
        {"nearest start first", {L(0, 100, 10, 100, O), L(0, 10, 10, 10, O)},
            {L(0, 10, 10, 10, O), L(10, 100, 0, 100, O)}},
        {"tie goes to the earlier line", {L(10, 0, 10, 5, V), L(0, 10, 5, 10, O)},
            {L(10, 0, 10, 5, V), L(5, 10, 0, 10, O)}},
        {"end nearer than start: cut from the end", {L(500, 500, 3, 4, O)}, {L(3, 4, 500, 500, O)}},
        {"start wins a tie with its own end", {L(0, 5, 5, 0, O)}, {L(0, 5, 5, 0, O)}},
        {"cursor follows the cut", {L(100, 0, 100, 50, V), L(0, 160, 90, 160, O), L(200, 0, 300, 0, O)},
            {L(100, 0, 100, 50, V), L(90, 160, 0, 160, O), L(200, 0, 300, 0, O)}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(Text(OrdoneazaLiniiTaiere(c.intrare)), Text(c.asteptat)) << c.nume;
}

TEST(CutLines, OrderedLinesOfASheet)
{
    const TGeamOpti plan = PlanMic();
    TArrayOfTLinie linii;
    LiniiTaiereOrdonate(plan.Opti[0], linii, false);
    EXPECT_EQ(Text(linii),
        "(0,700)-(1000,700)O (500,700)-(500,2250)V (1000,2250)-(1000,0)V (2200,0)-(2200,2250)V "
        "(2200,1000)-(3210,1000)O (1000,1500)-(0,1500)O ");
}

TEST(CutLines, BavelloniCutsStopShortOfTheCutTheyRunInto)
{
    struct Caz {
        const char* nume;
        TArrayOfTLinie intrare;
        TArrayOfTLinie asteptat;
    };
    const Caz cazuri[] = {
        {"vertical starting on a horizontal", {L(2, 400, 998, 400, O), L(300, 400, 300, 998, V)},
            {L(2, 400, 998, 400, O), L(300, 401, 300, 998, V)}},
        {"horizontal cut from its end", {L(998, 400, 2, 400, O), L(300, 998, 300, 400, V)},
            {L(998, 400, 2, 400, O), L(300, 998, 300, 401, V)}},
        {"horizontal ending on a vertical", {L(500, 2, 500, 998, V), L(2, 700, 500, 700, O)},
            {L(500, 2, 500, 998, V), L(2, 700, 499, 700, O)}},
        {"a corner: both ends move, each against the other as it was",
            {L(2, 700, 500, 700, O), L(500, 700, 500, 998, V)}, {L(2, 700, 499, 700, O), L(500, 701, 500, 998, V)}},
        {"an end on the far end of the other cut counts", {L(2, 700, 500, 700, O), L(2, 2, 2, 700, V)},
            {L(3, 700, 500, 700, O), L(2, 2, 2, 699, V)}},
        {"a crossing is no end", {L(2, 500, 998, 500, O), L(300, 2, 300, 998, V)},
            {L(2, 500, 998, 500, O), L(300, 2, 300, 998, V)}},
        {"a point does not move", {L(2, 500, 998, 500, O), L(300, 500, 300, 500, V)},
            {L(2, 500, 998, 500, O), L(300, 500, 300, 500, V)}},
    };
    for (const Caz& c : cazuri) {
        TArrayOfTLinie linii = c.intrare;
        OpresteInainteDeIntersectii(linii);
        EXPECT_EQ(Text(linii), Text(c.asteptat)) << c.nume;
    }
}

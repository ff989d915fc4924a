// The optimisation window's setting edits and the plan it hands to the stock.

#include "app/optimisation/AplicareInStoc.h"
#include "app/optimisation/EditareSetariGeam.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/CutTreeBuilder.h"

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using testing::Frunza;

// A node (of no size: the stock reads only the panes) holding a pane of the order.
std::unique_ptr<TPasTaiere> Panou(const char* comanda, std::unique_ptr<TPasTaiere> r1, std::unique_ptr<TPasTaiere> r2)
{
    // The order's name is the only field filled in, as the tests of the plan read nothing else
    // from a pane.
    TDeOptimizat geam;
    geam.NumeCom = QString::fromLatin1(comanda);
    return testing::NodCuGeam(0, 0, std::move(geam), TDirTaiere::dtORIZ, std::move(r1), std::move(r2));
}

class EditareTest : public ::testing::Test {
protected:
    EditareTest()
    {
        TGeamOpti& g = Baza.ListaGeamuri.emplace_back();
        g.Cod = QStringLiteral("G4");
        g.Setari.AruncaXsauY = 400;
        g.Setari.Rotire = true;
        // Counts how often the edits report a dropped result.
        Editare.DupaResetare = [this] { ++Resetari; };
    }
    TGeamOpti& Geam() { return Baza.ListaGeamuri[0]; }
    // Stores a minimal result, one sheet with a single free leaf, so that a test can see whether
    // an edit removes it.
    void CuRezultat()
    {
        Geam().Opti.clear();
        Geam().Opti.emplace_back().PasTaiere = Frunza(100, 100);
        Geam().vNrColiIn = 1;
    }
    TOptiGeamBaza Baza;
    // Declared after Baza because it is built from it, and members are initialised in the order of
    // their declaration.
    TEditareSetariGeam Editare {Baza};
    int Resetari = 0;
};

TEST_F(EditareTest, EverySettingButLowEDropsTheResult)
{
    struct Caz {
        const char* Nume;
        std::function<void()> Schimba;
        bool Reseteaza;
    };
    const std::vector<Caz> cazuri = {
        {"AruncaXsauY", [&] { Editare.SchimbaNumar(0, TSetareNumerica::AruncaXsauY, "300"); }, true},
        {"AruncaXsiY", [&] { Editare.SchimbaNumar(0, TSetareNumerica::AruncaXsiY, "300"); }, true},
        {"LatMinTaiere", [&] { Editare.SchimbaNumar(0, TSetareNumerica::LatMinTaiere, "12"); }, true},
        {"GrosimeDisc", [&] { Editare.SchimbaNumar(0, TSetareNumerica::GrosimeDisc, "2,5"); }, true},
        {"RefolosireResturi", [&] { Editare.SchimbaRefolosireResturi(0, 11); }, true},
        {"Rotire", [&] { Editare.SchimbaRotire(0, false); }, true},
        {"DirPrimaTaietura", [&] { Editare.SchimbaDirPrimaTaietura(0, 2); }, true},
        {"SlefuireLowE", [&] { Editare.SchimbaSlefuireLowE(0, true); }, false},
    };
    // The text "2,5" below is read with the program's decimal separator, so the comma is set for
    // the length of this test.
    const ScopedDecimalSeparator virgula(u',');
    for (const Caz& caz : cazuri) {
        // The previous edit may have dropped the result, so it is put back and the counter cleared
        // before each case.
        CuRezultat();
        Resetari = 0;
        caz.Schimba();
        EXPECT_EQ(Geam().Opti.empty(), caz.Reseteaza) << caz.Nume;
        EXPECT_EQ(Resetari, caz.Reseteaza ? 1 : 0) << caz.Nume;
    }
    // Dropping the result must not lose the edit itself: the new values are still in the settings
    // after all the cases.
    EXPECT_EQ(Geam().Setari.AruncaXsauY, 300);
    EXPECT_DOUBLE_EQ(Geam().Setari.GrosimeDisc, 2.5);
    EXPECT_EQ(Geam().Setari.RefolosireResturi, 11);
    EXPECT_FALSE(Geam().Setari.Rotire);
    // The control passes a position, and position 2 stands for the vertical first cut.
    EXPECT_EQ(Geam().Setari.DirPrimaTaietura, TDirPrimaTaietura::ptVertical);
    EXPECT_TRUE(Geam().Setari.SlefuireLowE);
}

TEST_F(EditareTest, TextThatIsNoNumberShowsZeroAndFillingDropsNothing)
{
    CuRezultat();
    EXPECT_EQ(Editare.SchimbaNumar(0, TSetareNumerica::GrosimeDisc, "abc"), "0");
    EXPECT_EQ(Geam().Setari.GrosimeDisc, 0.0);
    // A number followed by a letter is not read up to the letter: "4x" becomes 0, not 4, and the
    // returned text tells the control to show that.
    EXPECT_EQ(Editare.SchimbaNumar(0, TSetareNumerica::AruncaXsauY, "4x"), "0");
    EXPECT_EQ(Geam().Setari.AruncaXsauY, 0);
    EXPECT_EQ(Editare.SchimbaNumar(0, TSetareNumerica::AruncaXsiY, "250"), "250");

    // The edits above dropped the result, so a new one is needed to show that filling the controls
    // leaves it alone.
    CuRezultat();
    Editare.swNuResetaOptimizarea = true;
    Editare.SchimbaNumar(0, TSetareNumerica::LatMinTaiere, "15");
    Editare.SchimbaRefolosireResturi(0, 3);
    EXPECT_FALSE(Geam().Opti.empty()) << "the controls are being filled from the glass";
    EXPECT_EQ(Geam().Setari.LatMinTaiere, 15);
    EXPECT_NE(Geam().Setari.RefolosireResturi, 3) << "the slider is skipped while filling";

    Editare.swNuResetaOptimizarea = false;
    // The list holds one glass, so both 5 and -1 lie outside it; the calls must do nothing and
    // leave the result of glass 0 in place.
    Editare.SchimbaNumar(5, TSetareNumerica::LatMinTaiere, "15"); // no such glass
    Editare.ReseteazaOptimizareGeam(-1);
    EXPECT_FALSE(Geam().Opti.empty());
}

TEST(PlanulGeamului, OrdersOnceAndReusableLeavesInWalkOrder)
{
    TGeamOpti g;
    g.Cod = QStringLiteral("G4");
    g.StocColi = 5;
    g.ColiRamase = 3;
    g.Setari.AruncaXsauY = 100;
    g.Setari.AruncaXsiY = 300;
    TOptimizat& coala = g.Opti.emplace_back();
    coala.Coala = true;
    coala.X = 3000;
    coala.Y = 2000;
    // A's pane; its first remainder holds a's pane (with a waste leaf 50 wide
    // and a reusable 400 x 500), its second B's pane with a leaf of no width
    // and a 200 x 200 leaf that is waste (both sides below 300).
    coala.PasTaiere = Panou("A", Panou("a", Frunza(50, 900), Frunza(400, 500)),
        Panou("B", Frunza(0, 700), Panou("A", Frunza(200, 200), Frunza(700, 350))));
    TOptimizat& rest = g.Opti.emplace_back();
    rest.X = 800;
    rest.Y = 600;
    rest.CodRest = 4;
    rest.PasTaiere = Panou("B", Frunza(0, 600), Frunza(0, 0));

    // The walk takes a node, then its first remainder, then its second, and meets A, a, B, A on
    // the sheet and B on the offcut. Names are compared without regard to case and the first
    // spelling stays.
    EXPECT_EQ(ListaComenziOptimizare(g), "A; B");
    const TPlanGeam plan = PlanulGeamului(g);
    // The number comes from the stock, 5 sheets less 3 remaining, and not from the plan, which
    // holds one sheet and one offcut.
    EXPECT_EQ(plan.ColiFolosite, 2);
    EXPECT_EQ(plan.Comenzi, "A; B");
    ASSERT_EQ(plan.Foi.size(), 2u);
    EXPECT_TRUE(plan.Foi[0].Coala);
    std::vector<std::pair<int, int>> resturi;
    for (const TRestNou& r : plan.Foi[0].ResturiNoi)
        resturi.emplace_back(r.X, r.Y);
    // The 50 x 900 leaf falls to the limit of 100 on either side and the 200 x 200 one to the
    // limit of 300 on both; 700 x 350 passes both limits.
    EXPECT_EQ(resturi, (std::vector<std::pair<int, int>> {{400, 500}, {700, 350}}));
    EXPECT_FALSE(plan.Foi[1].Coala);
    EXPECT_EQ(plan.Foi[1].CodRest, 4);
    EXPECT_TRUE(plan.Foi[1].ResturiNoi.empty());

    TGeamOpti gol;
    EXPECT_EQ(ListaComenziOptimizare(gol), "");
}

} // namespace
} // namespace vitralo

// Runs of the classic optimiser over offcuts and sheets, the driver, keeping
// the better solution and the statistics. Every run uses a positive layout
// rate, so no clock enters a decision.

#include "EngineTestSupport.h"

#include "optimisation/engine/RunArithmetic.h"
#include "support/CutTreeBuilder.h"
#include "support/ExportGolden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace vitralo::testing {
namespace {

// Exposes a run and the keeping of results.
class MotorRulare : public TOptiGeam {
public:
    using TOptiGeam::FPool;
    using TOptiGeam::Opti;
    using TOptiGeam::PastreazaSolutiaMaiBuna;
    // Sets the glass list without Initializari, which is enough to test the keeping of results
    // with no stock hooks and no run.
    void Leaga(TOptiGeamBaza* ABaza) { Baza = ABaza; }
};

// Records the calls in their order, so that a test can check the first, the last and the number of
// steps. Calls that leave no entry play no part in the checks.
class ProgresInregistrat : public IGenericProgressBar {
public:
    std::vector<std::string> apeluri;
    int max = 0;
    void FreeInternalResources() override { }
    void ShowPB() override { apeluri.push_back("show"); }
    void HidePB() override { apeluri.push_back("hide"); }
    void SetPositionPB(int v) override { apeluri.push_back("pos" + std::to_string(v)); }
    int GetMaxPB() override { return max; }
    void SetMaxPB(int v) override
    {
        max = v;
        apeluri.push_back("max" + std::to_string(v));
    }
    void SetMinPB(int v) override { apeluri.push_back("min" + std::to_string(v)); }
    void SetStepPB(int v) override { apeluri.push_back("step" + std::to_string(v)); }
    void SetTitlePB(const QString&) override { }
    void StepItPB() override { apeluri.push_back("stepit"); }
    void StepItByPB(int) override { }
    void MoveWindowBy(int, int) override { }
    void SetAndShowPB(int, int, int, int) override { }
    bool GetDoProcessMessages1() override { return false; }
    void SetDoProcessMessages1(bool) override { }
    bool GetDoProcessMessages2() override { return false; }
    void SetDoProcessMessages2(bool) override { }
};

// The rate is a global, so the destructor puts it back to 0; GoogleTest destroys the fixture even
// after a failed ASSERT, and later tests do not inherit the rate.
struct RataFixa : ::testing::Test {
    RataFixa() { GlobalIncercariPeMs = 2; }
    ~RataFixa() override { GlobalIncercariPeMs = 0; }
};

// With these limits a leaf is waste if one side is below 200 or both are below 400.
TSetariProfile SetariMagazin()
{
    TSetariProfile s;
    s.RefolosireResturi = 10;
    s.AruncaXsauY = 200;
    s.AruncaXsiY = 400;
    s.LatMinTaiere = 20;
    s.GrosimeDisc = 3;
    s.Rotire = true;
    return s;
}

void AdaugaPiese(TOptiGeamBaza& baza, const QString& cod, const std::vector<std::pair<int, int>>& piese)
{
    // The numbers start at 1 in each call, so the descriptions P1, P2 and so on follow the order
    // of the list.
    int nr = 0;
    for (auto [x, y] : piese) {
        ++nr;
        baza.AdaugaGeamLaListaInit(
            cod, "Float " + cod, "Comanda", "P" + QString::number(nr), nr, x, y, TSursaGeam::sgStraturi);
    }
}

const std::vector<std::pair<int, int>> PieseMagazin = {
    {1200, 800},
    {1200, 800},
    {900, 600},
    {1500, 400},
    {700, 700},
    {2000, 1100},
    {450, 380},
    {1000, 950},
    {600, 1300},
    {820, 510},
    {1100, 300},
    {500, 500},
};

// A glass type with its stock and an engine wired to both. The hooks capture this, so an object
// must stay where it was built and not be copied or moved.
struct Magazin {
    TOptiGeamBaza baza;
    MotorRulare motor;
    TArrayOfTCoala coli;
    TArrayOfTRest resturi;
    std::vector<QString> mesaje;
    int apeluriColi = 0;

    explicit Magazin(
        const std::vector<std::pair<int, int>>& piese = PieseMagazin, TSetariProfile setari = SetariMagazin())
    {
        AdaugaPiese(baza, "F4", piese);
        // The glass entry exists only once AdaugaPiese has run, so its settings and stock have to
        // follow that call.
        baza.ListaGeamuri[0].Setari = setari;
        baza.ListaGeamuri[0].StocColi = 10;
        coli = {Coala(3210, 2250, 10, "C3210")};
        motor.OnGetListaColi = [this](const QString& cod, const QString&, TSursaGeam, TArrayOfTCoala& l) {
            EXPECT_EQ(cod, QStringLiteral("F4"));
            ++apeluriColi;
            // The engine gets a copy, so what a run takes from its list does not shrink the shop's
            // stock, and a test can change coli between two sweeps.
            l = coli;
        };
        motor.OnGetListaResturi = [this](const QString&, TArrayOfTRest& l) { l = resturi; };
        motor.DoShowMessage = [this](const QString& m) { mesaje.push_back(m); };
        motor.Initializari(&baza, 0, nullptr, false);
    }
    TGeamOpti& geam() { return baza.ListaGeamuri[0]; }
    void Ruleaza(int efort = 2, int timp = 40, int maxRefolosire = 10)
    {
        // Two variants are run for each effort level, so the default of 2 gives four runs over the
        // glass.
        motor.SetEfort(efort);
        motor.OptimizeazaGeamDupaIndex(0, timp, maxRefolosire, 0, false);
    }
    int Panouri()
    {
        int n = 0;
        // Kerf is rounded up to a whole millimetre before the trees are checked, as the search
        // itself does with 3.2, which it counts as 4.
        for (const TOptimizat& o : geam().Opti)
            n += VerificaArbore(o.PasTaiere.get(), int(std::ceil(geam().Setari.GrosimeDisc)), geam().Setari, true);
        return n;
    }
};

TEST(RunArithmetic, OffcutTimeSheetTimeAndFloor)
{
    // A rectangle of 3500 x 2500 gets the full time, and a smaller one a share that falls faster
    // than its area. The 50 replaces a result of 0 and is not a minimum: half the area gives 40,
    // which stands.
    EXPECT_EQ(TimpPentruRest(100, 3500LL * 2500), 100);
    EXPECT_EQ(TimpPentruRest(100, 3500LL * 2500 / 2), 40); // 0.5^1.3 = 0.406
    EXPECT_EQ(TimpPentruRest(100, 300 * 300), 50); // 0 by the formula
    EXPECT_EQ(TimpPentruRest(100, 6000LL * 3210), 100); // never more than a sheet
    // With the flag set the sheets get two thirds of the time, rounded: 66.7 becomes 67. Without
    // it the time is unchanged, but 0 again becomes 50.
    EXPECT_EQ(TimpPentruColi(100, true), 67);
    EXPECT_EQ(TimpPentruColi(3000, true), 2000);
    EXPECT_EQ(TimpPentruColi(100, false), 100);
    EXPECT_EQ(TimpPentruColi(0, false), 50);
    // The floor is the stock times (1 - R / 10), truncated: level 5 of 10 offcuts keeps 5, and 3
    // of 7 gives 4.9, so 4. A level of 100 gives 3 x (1 - 10) = -27, which no count of offcuts can
    // reach.
    EXPECT_EQ(PragResturi(0, 7), 7); // R 0: the floor is the whole stock
    EXPECT_EQ(PragResturi(5, 10), 5);
    EXPECT_EQ(PragResturi(3, 7), 4); // 4.9 truncated
    EXPECT_EQ(PragResturi(100, 3), -27); // no sheets in stock: no floor
    // A value that misses a whole number only by floating-point error has to count as that number,
    // or the truncation would take a whole unit off.
    EXPECT_EQ(TruncLa10Zecimale(2.9999999999999996), 3);
}

TEST(Statistics, PercentWithTwoDecimals)
{
    // Integer arithmetic to 1/10000 of a percent, halves away from zero.
    EXPECT_EQ(ProcentCuDouaZecimale(1, 3), 33.3333);
    // The results are compared exactly, without a tolerance, which works because the rounding
    // happens in integers before the division into a double.
    EXPECT_EQ(ProcentCuDouaZecimale(2, 3), 66.6667);
    EXPECT_EQ(ProcentCuDouaZecimale(-2, 3), -66.6667);
    EXPECT_EQ(ProcentCuDouaZecimale(1, 2000000), 0.0001); // 0.00005 % rounds up
    EXPECT_EQ(ProcentCuDouaZecimale(1, 8), 12.5);
    // A total of 0 gives 0 percent instead of a division by zero, as for a glass without a plan.
    EXPECT_EQ(ProcentCuDouaZecimale(5, 0), 0.0);
    // Scaling this area to ten-thousandths of a percent multiplies it by a million, to about
    // 1.9e15, far beyond 32 bits.
    EXPECT_EQ(ProcentCuDouaZecimale(19260000LL * 100, 19260000LL * 100), 100.0);
}

// One sheet of 1000 x 1000 with one pane of w x h placed with the given first cut.
TOptimizat Foaie(int w, int h, TDirTaiere dir, bool coala = true)
{
    // The remainders are worked out without a kerf: a 600 x 500 pane cut horizontally leaves 1000
    // x 500 and 400 x 500.
    return Folosit(1000, 1000, NodCuResturi(1000, 1000, Geam(w, h), dir), coala);
}

TEST(Statistics, AreasCutsAndOffcutsOfAResult)
{
    TListaOptimizata lista;
    lista.push_back(Foaie(600, 500, TDirTaiere::dtORIZ));
    lista.push_back(Foaie(500, 1000, TDirTaiere::dtVERT, false));
    const TSuprafeteOpti s = TOptiGeam::CalculeazaSuprafete(lista, 450, 0);
    EXPECT_EQ(s.SupTotal, 2000000);
    EXPECT_EQ(s.SupUtil, 300000 + 500000);
    // The second rectangle is an offcut from stock, so it counts under NrCapetiIn and not as a
    // sheet, though its area is part of SupTotal.
    EXPECT_EQ(s.NrColi, 1);
    EXPECT_EQ(s.NrCapetiIn, 1);
    // 1000x500 and 500x1000 are offcuts; 400x500 (a side below 450) and 500x0 are not.
    EXPECT_EQ(s.NrCapetiOut, 2);
    EXPECT_EQ(s.SupCapeti, 1000000);
    EXPECT_EQ(s.ListaSupCapeti, (TListaSupCapeti {500000, 500000}));
    // Horizontal: 1000, plus the cut beside the narrower pane (Rest2's 500); vertical: the full 1000 only.
    EXPECT_EQ(s.NrTai, 3);
    // The horizontal sheet has 1000 + 500 of cuts; on the other one the pane fills the height, so
    // its single cut adds 1000.
    EXPECT_EQ(s.LungTai, 2500);
    // Of 2000000 in total, 800000 is panes and 1000000 offcuts, which leaves 200000, or 10
    // percent, as loss.
    EXPECT_EQ(s.Pierdere, 10.0);
    EXPECT_EQ(s.Capeti, 50.0);
}

TEST(KeepingTheBetterSolution, SheetsThenOffcutsThenCutsThenLength)
{
    struct Caz {
        const char* nume;
        std::vector<std::pair<std::pair<int, int>, TDirTaiere>> vechi, nou;
        bool acceptat;
    };
    const auto V = TDirTaiere::dtVERT;
    const auto O = TDirTaiere::dtORIZ;
    // Sheets decide first: the 990 x 990 pane leaves strips of 10, all waste below the limit of
    // 50, and still beats two sheets with large offcuts. The 600 x 500 pane leaves 700000 of
    // offcuts whichever cut comes first, so the length of the cuts decides: 1000 + 500
    // horizontally first against 1000 + 600. Pairs of rows swap old and new, to show that the
    // comparison does not simply take the later result.
    const Caz cazuri[] = {
        {"one sheet fewer wins whatever its offcuts", {{{900, 900}, O}, {{100, 100}, O}}, {{{990, 990}, O}}, true},
        {"one sheet more loses", {{{990, 990}, O}}, {{{900, 900}, O}, {{100, 100}, O}}, false},
        {"same offcuts, fewer cuts", {{{1000, 500}, V}}, {{{1000, 500}, O}}, true},
        {"same offcuts, more cuts", {{{1000, 500}, O}}, {{{1000, 500}, V}}, false},
        {"same offcut sums and cuts, shorter cuts", {{{600, 500}, V}}, {{{600, 500}, O}}, true},
        {"same offcut sums and cuts, longer cuts", {{{600, 500}, O}}, {{{600, 500}, V}}, false},
        {"larger offcuts win", {{{800, 800}, O}}, {{{600, 600}, O}}, true},
        {"smaller offcuts lose", {{{600, 600}, O}}, {{{800, 800}, O}}, false},
    };
    for (const Caz& c : cazuri) {
        TOptiGeamBaza baza;
        AdaugaPiese(baza, "F4", {{10, 10}});
        TGeamOpti& g = baza.ListaGeamuri[0];
        g.Setari.AruncaXsauY = 50;
        MotorRulare m;
        m.Leaga(&baza);
        int reimprospatari = 0;
        m.OnRefreshInformatiiAfis = [&](int i) {
            EXPECT_EQ(i, 0);
            ++reimprospatari;
        };
        // The first call stores the old result in the empty glass, and the second one then
        // competes against it. The engine's own list has to be empty in between, or the two
        // results would run together.
        for (const auto& [p, d] : c.vechi)
            m.Opti.push_back(Foaie(p.first, p.second, d));
        m.PastreazaSolutiaMaiBuna(0); // an empty glass takes any result
        // Taken before the second call, because a better result replaces the stored list.
        const TSuprafeteOpti vechi = TOptiGeam::CalculeazaSuprafete(g.Opti, 50, 0);
        for (const auto& [p, d] : c.nou)
            m.Opti.push_back(Foaie(p.first, p.second, d));
        m.PastreazaSolutiaMaiBuna(0);
        // The stored figures must belong to the stored plan: those of the new one if it won, and
        // the old ones untouched if it lost.
        const TSuprafeteOpti asteptat = c.acceptat ? TOptiGeam::CalculeazaSuprafete(g.Opti, 50, 0) : vechi;
        EXPECT_EQ(g.Opti.size(), (c.acceptat ? c.nou : c.vechi).size()) << c.nume;
        EXPECT_EQ(g.vNrColiIn, asteptat.NrColi) << c.nume;
        EXPECT_EQ(g.vNrTai, asteptat.NrTai) << c.nume;
        EXPECT_EQ(g.vLungTai, asteptat.LungTai) << c.nume;
        EXPECT_EQ(g.vListaSupCapeti, asteptat.ListaSupCapeti) << c.nume;
        // The engine's list is emptied whether the result is kept or refused, ready for the next
        // variant.
        EXPECT_TRUE(m.Opti.empty()) << c.nume;
        // The display is refreshed after both calls, even when the second result is refused.
        EXPECT_EQ(reimprospatari, 2) << c.nume;
    }
}

TEST(Driver, EffortIsClampedAndSetsTheNumberOfVariants)
{
    TOptiGeam m;
    // Efforts outside 1 to 8 are pulled to the nearer end.
    m.SetEfort(0);
    EXPECT_EQ(m.Efort(), 1);
    m.SetEfort(9);
    EXPECT_EQ(m.Efort(), 8);

    GlobalIncercariPeMs = 1;
    Magazin s({{500, 400}});
    auto progres = std::make_shared<ProgresInregistrat>();
    // Initialised a second time to hand over the progress bar, which the constructor of Magazin
    // leaves null.
    s.motor.Initializari(&s.baza, 0, progres, false);
    std::vector<QString> etichete;
    int variante = 0;
    int inainte = 0, dupa = 0;
    s.motor.OnSetLblNrIncerc1Caption = [&](const QString& t) { etichete.push_back(t); };
    s.motor.OnRefaceNrBareRamaseInStoc = [&] { ++variante; };
    s.motor.OnBeforeOptiUnGeam = [&] { ++inainte; };
    s.motor.OnAfterOptiUnGeam = [&] { ++dupa; };
    // Without rotation there are fewer placements to try, and the time per variant is divided by
    // 1.6.
    s.geam().Setari.Rotire = false;
    s.motor.SetEfort(3);
    s.motor.OptimizeazaGeamDupaIndex(0, 3000, 10, 0, false);
    // Reset by hand, as this test has no fixture, and before the ASSERT below, which could leave
    // the test early with the rate still set.
    GlobalIncercariPeMs = 0;
    // Effort 3 gives 3 x 2 = 6 variants. The bar's maximum is one more than that, so six steps do
    // not fill it.
    EXPECT_EQ(variante, 6);
    EXPECT_EQ(progres->max, 7);
    ASSERT_EQ(etichete.size(), 6u);
    EXPECT_EQ(etichete[0], QStringLiteral("Solutii in 1875 ms.:")); // 3000 / 1.6 without rotation
    EXPECT_EQ(inainte, 1);
    EXPECT_EQ(dupa, 1);
    EXPECT_EQ(std::count(progres->apeluri.begin(), progres->apeluri.end(), "stepit"), 6);
    EXPECT_EQ(progres->apeluri.front(), "show");
    EXPECT_EQ(progres->apeluri.back(), "hide");

    // An index outside the list runs only the closing calls.
    s.motor.OptimizeazaGeamDupaIndex(5, 100, 10, 0, false);
    EXPECT_EQ(inainte, 2);
    EXPECT_EQ(dupa, 2);
}

TEST_F(RataFixa, AHookThatThrowsStillGetsTheClosingCallsAndItsExceptionReachesTheCaller)
{
    struct Caz {
        const char* nume;
        bool inRulare; // a hook of the run throws before the closing calls
        bool laIncheiere; // the closing hook throws
        const char* asteptat;
    };
    // The exception of the run has to win: a second one leaving a destructor while the first
    // unwinds would end the program.
    const Caz cazuri[] = {
        {"run hook", true, false, "run"},
        // While the run's exception unwinds, the closing hook's is dropped.
        {"run and closing hooks", true, true, "run"},
        {"closing hook", false, true, "closing"},
    };
    for (const Caz& c : cazuri) {
        Magazin s({{500, 400}});
        auto progres = std::make_shared<ProgresInregistrat>();
        s.motor.Initializari(&s.baza, 0, progres, false);
        int dupa = 0;
        // This hook is called from deep inside a run, while the working trees and the progress bar
        // are in use.
        s.motor.OnSetLblNrIncercCaption = [&](const QString&) {
            if (c.inRulare)
                throw std::runtime_error("run");
        };
        s.motor.OnAfterOptiUnGeam = [&] {
            ++dupa;
            if (c.laIncheiere)
                throw std::runtime_error("closing");
        };
        std::string mesaj;
        try {
            s.Ruleaza(1);
        } catch (const std::runtime_error& e) {
            mesaj = e.what();
        }
        // The message tells which of the two exceptions reached the caller.
        EXPECT_EQ(mesaj, c.asteptat) << c.nume;
        EXPECT_EQ(dupa, 1) << c.nume;
        // The bar is hidden even when the closing hook itself throws, so it does not stay on the
        // screen.
        EXPECT_EQ(progres->apeluri.back(), "hide") << c.nume;
    }
}

TEST(Driver, PieceOrderings)
{
    TGeamOpti g;
    // Pieces a and c share the area 4 but not the X, which lets the test tell the ordering by area
    // from the one by X and shows what happens on a tie.
    g.AdaugaGeamLaListaInit("", "a", 1, 2, 2); // area 4
    g.AdaugaGeamLaListaInit("", "b", 2, 3, 2); // area 6, X 3
    g.AdaugaGeamLaListaInit("", "c", 3, 1, 4); // area 4, X 1
    g.AdaugaGeamLaListaInit("", "d", 4, 500, 1200);
    auto ordine = [&g] {
        std::string s;
        for (const TDeOptimizat& p : g.DeOptiInit)
            s += p.Descriere.toStdString();
        return s;
    };
    // Method 1 sorts by falling area: d, then b with 6, then a and c, which tie at 4 and keep
    // their order of entry.
    TOptiGeam::CreazaDeOptiInit(g, 1);
    EXPECT_EQ(ordine(), "dbac");
    EXPECT_EQ(g.DeOptiInit[0].X, 500); // not turned without rotation
    EXPECT_FALSE(g.DeOptiInit[0].swFolosit);
    // Method 2 sorts by falling X: 500, 3, 2, 1. The list is rebuilt from ListaInit, so the
    // earlier ordering leaves no trace.
    TOptiGeam::CreazaDeOptiInit(g, 2);
    EXPECT_EQ(ordine(), "dbac");
    // Higher methods do not sort by size here: the pieces come out in reverse order of entry.
    TOptiGeam::CreazaDeOptiInit(g, 7);
    EXPECT_EQ(ordine(), "dcba");
    g.Setari.Rotire = true; // long side along X
    TOptiGeam::CreazaDeOptiInit(g, 2);
    EXPECT_EQ(ordine(), "dcba"); // X: 1200, 4, 3, 2
    EXPECT_EQ(g.DeOptiInit[0].X, 1200);
    EXPECT_EQ(g.DeOptiInit[0].Y, 500);
}

// Many pieces with equal keys, in every ordering and with and without
// rotation: the order is the one of inserting each piece before the first
// listed one with a smaller key, the list rebuilt from scratch each time.
TEST(Driver, PieceOrderingsOfManyPiecesKeepEqualKeysInTheirOrder)
{
    // Nine widths and seven heights give at most 63 sizes for 400 pieces, so equal keys are
    // certain. With so many, a sort that does not keep ties in order is likely to show, where four
    // pieces might hide it.
    TGeamOpti g;
    for (int i = 0; i < 400; ++i)
        g.AdaugaGeamLaListaInit("", QString::number(i), i, 100 + i * 37 % 9 * 50, 100 + i * 53 % 7 * 50);
    // The plain, slow reference: one insertion per piece into a growing list, on the turned sizes
    // when rotation is allowed.
    const auto inserare = [&g](int metoda) {
        std::vector<std::tuple<int, int, int>> lista; // X, Y, NrCrt
        for (const TDeOptimizat& p : g.ListaInit) {
            const int x = g.Setari.Rotire ? std::max(p.X, p.Y) : p.X;
            const int y = g.Setari.Rotire ? std::min(p.X, p.Y) : p.Y;
            // For method 3 the position stays at the beginning, so each piece goes before all
            // earlier ones and the list ends up reversed.
            auto j = lista.begin();
            if (metoda == 1 || metoda == 2)
                j = std::find_if(lista.begin(), lista.end(), [&](const auto& q) {
                    // The strict comparison passes over equal keys, so a later piece lands behind
                    // the earlier ones of its size.
                    return metoda == 1 ? std::get<0>(q) * std::get<1>(q) < x * y : std::get<0>(q) < x;
                });
            lista.insert(j, {x, y, p.NrCrt});
        }
        return lista;
    };
    for (const bool rotire : {false, true})
        for (const int metoda : {1, 2, 3}) {
            g.Setari.Rotire = rotire;
            TOptiGeam::CreazaDeOptiInit(g, metoda);
            std::vector<std::tuple<int, int, int>> obtinut;
            for (const TDeOptimizat& p : g.DeOptiInit)
                obtinut.emplace_back(p.X, p.Y, p.NrCrt);
            // NrCrt is part of the tuple, so two pieces of equal size in swapped places still make
            // the test fail.
            EXPECT_EQ(obtinut, inserare(metoda)) << "rotire " << rotire << ", metoda " << metoda;
        }
}

TEST_F(RataFixa, EndToEndOverOffcutsAndSheets)
{
    Magazin s;
    // No piece fits the 300 x 300 offcut, the smallest being 450 x 380, so a plan may draw on
    // offcuts 71 and 72 alone.
    s.resturi = {Rest(1300, 900, 71, 5), Rest(2100, 1200, 72, 30), Rest(300, 300, 73, 0)};
    s.Ruleaza();
    TGeamOpti& g = s.geam();
    ASSERT_FALSE(g.Opti.empty());
    EXPECT_EQ(s.Panouri(), int(PieseMagazin.size()));
    // Offcuts come first in cutting order, then sheets.
    bool inColi = false;
    int resturi = 0, coli = 0;
    for (const TOptimizat& o : g.Opti) {
        if (o.Coala) {
            inColi = true;
            ++coli;
            EXPECT_EQ(o.CodCoala, QStringLiteral("C3210"));
            EXPECT_EQ(o.CodRest, 0);
        } else {
            // Once a sheet has appeared, no offcut may follow.
            EXPECT_FALSE(inColi);
            ++resturi;
            EXPECT_TRUE(o.CodRest == 71 || o.CodRest == 72);
        }
        // The root of each tree covers the whole sheet or offcut it is cut from.
        EXPECT_EQ(o.PasTaiere->X, o.X);
        EXPECT_EQ(o.PasTaiere->Y, o.Y);
    }
    EXPECT_GE(resturi, 1);
    EXPECT_EQ(g.vNrCapetiIn, resturi);
    EXPECT_EQ(g.vNrColiIn, coli);
    // The stored statistics must match a fresh count over the stored plan, with the same two waste
    // limits as the settings.
    const TSuprafeteOpti st = TOptiGeam::CalculeazaSuprafete(g.Opti, 200, 400);
    EXPECT_EQ(g.vPierdere, st.Pierdere);
    EXPECT_EQ(g.vNrTai, st.NrTai);
    EXPECT_EQ(g.vLungTai, st.LungTai);
    std::int64_t arie = 0;
    for (auto [x, y] : PieseMagazin)
        arie += std::int64_t(x) * y;
    // The used area equals the area of the whole order, so no pane is missing and none is placed
    // twice.
    EXPECT_EQ(st.SupUtil, arie);
    EXPECT_EQ(g.ListaColiIn.size(), 1u);
    EXPECT_EQ(s.apeluriColi, 4); // one call per run
    EXPECT_EQ(s.motor.FPool.Folosite(), 0u); // every working tree returned
    EXPECT_TRUE(s.mesaje.empty());
    ExpectPlanValid(g, 0);
}

TEST_F(RataFixa, TwoRunsGiveIdenticalTreesAndStatistics)
{
    auto ruleaza = [] {
        Magazin s;
        s.resturi = {Rest(1300, 900, 71, 5), Rest(2100, 1200, 72, 30)};
        s.Ruleaza(2, 40);
        const TGeamOpti& g = s.geam();
        // The number of layouts tried is part of the text: two runs that reach the same plan by
        // searching a different amount count as different.
        return Descrie(g.Opti) + "stats " + std::to_string(g.vPierdere) + " " + std::to_string(g.vCapeti) + " " +
            std::to_string(g.vNrColiIn) + " " + std::to_string(g.vNrCapetiIn) + " " + std::to_string(g.vNrCapetiOut) +
            " " + std::to_string(g.vNrTai) + " " + std::to_string(g.vLungTai) + " layouts " +
            std::to_string(s.motor.NrIncercTotal) + "\n";
    };
    const std::string prima = ruleaza();
    EXPECT_EQ(prima, ruleaza());
    // The same on every machine: pinned in a reference file.
    testing::ExpectMatchesGolden(
        QStringLiteral("optimisation/end-to-end-effort2.txt"), QByteArray::fromStdString(prima));
}

TEST_F(RataFixa, OffcutReuseLevel)
{
    const std::vector<std::pair<int, int>> trei = {{500, 500}, {500, 500}, {500, 500}};
    {
        // Level 0: the floor is the whole offcut stock, no offcut is used.
        TSetariProfile setari = SetariMagazin();
        setari.RefolosireResturi = 0;
        Magazin s(trei, setari);
        s.resturi = {Rest(600, 600, 1, 0), Rest(600, 600, 2, 0)};
        s.Ruleaza(1);
        EXPECT_EQ(s.geam().vNrCapetiIn, 0);
        // The three panes fit on one sheet of 3210 x 2250, so refusing the offcuts costs a single
        // sheet.
        EXPECT_EQ(s.geam().vNrColiIn, 1);
    }
    {
        // No sheets in stock: the caller's maximum takes the level's place and
        // offcuts are taken one after another.
        Magazin s(trei);
        s.geam().StocColi = 0;
        s.resturi = {Rest(600, 600, 1, 0), Rest(600, 600, 2, 0), Rest(600, 600, 3, 0), Rest(600, 600, 4, 0)};
        // A maximum of 100 over four offcuts puts the floor at 4 x (1 - 10) = -36, so the stock
        // may be used up.
        s.Ruleaza(1, 40, 100);
        // Each 600 x 600 offcut holds one 500 x 500 pane, so three of the four are used. With
        // equal size and age they are taken in list order.
        ASSERT_EQ(s.geam().Opti.size(), 3u);
        EXPECT_EQ(s.geam().Opti[0].CodRest, 1);
        EXPECT_EQ(s.geam().Opti[1].CodRest, 2);
        EXPECT_EQ(s.geam().Opti[2].CodRest, 3);
        EXPECT_EQ(s.geam().vNrColiIn, 0);
    }
    {
        // Between equal offcuts the older one is cut first.
        Magazin s({{500, 500}});
        // The newer offcut stands first in the list, so list order alone would pick code 1.
        s.resturi = {Rest(600, 600, 1, 0), Rest(600, 600, 2, 40)};
        s.Ruleaza(1);
        ASSERT_EQ(s.geam().Opti.size(), 1u);
        EXPECT_EQ(s.geam().Opti[0].CodRest, 2);
    }
}

TEST_F(RataFixa, PieceLargerThanEverySheetIsDroppedWithOneMessage)
{
    // A side of 4000 exceeds the sheet's 3210 and 2250, so turning does not help. The size is
    // listed twice and met in both variants of the sweep, yet one message is expected.
    Magazin s({{4000, 2000}, {800, 600}, {4000, 2000}});
    s.Ruleaza(1);
    ASSERT_EQ(s.mesaje.size(), 1u);
    EXPECT_EQ(
        s.mesaje[0], QStringLiteral("Geam 4000x2000 depaseste dimensiunea colilor si este eliminat din optimizare!"));
    // The other pane must still be placed: dropping a piece shortens the order but does not end
    // the run.
    EXPECT_EQ(s.Panouri(), 1);
    EXPECT_EQ(s.geam().vNrColiIn, 1);

    // A run made for the time estimate shows nothing.
    Magazin e({{4000, 2000}, {800, 600}});
    e.motor.SetEfort(1);
    // The last argument marks the estimate. The piece is as oversized as before; only the message
    // is held back.
    e.motor.OptimizeazaGeamDupaIndex(0, 40, 10, 0, true);
    EXPECT_TRUE(e.mesaje.empty());
}

TEST_F(RataFixa, RunningOutOfSheets)
{
    // One sheet holds one pane; two are needed.
    Magazin s({{900, 900}, {900, 900}});
    // After a 900 x 900 pane the 1000 x 1000 sheet has only strips of less than 100 left, so the
    // second pane needs another sheet and the stock is 1.
    s.coli = {Coala(1000, 1000, 1, "C1")};
    s.Ruleaza(1);
    EXPECT_TRUE(s.motor.swNuMaiExistaColiInStoc());
    EXPECT_TRUE(s.motor.swStopOptiComplet);
    // The sheet that was filled is discarded: a plan that leaves out pieces for lack of stock is
    // not stored.
    EXPECT_TRUE(s.geam().Opti.empty());
    EXPECT_EQ(s.geam().vNrColiIn, 0); // a glass without a plan shows zeroes
    EXPECT_EQ(s.geam().vPierdere, 0.0);
    // Giving up halfway must return the working trees as well.
    EXPECT_EQ(s.motor.FPool.Folosite(), 0u);

    // No sheet at all in stock.
    Magazin g({{900, 900}});
    // Here the size is listed with a count of 0, which is reported as stock run out, with a
    // message and the flag. The empty list further down is a different case and sets no flag.
    g.coli = {Coala(1000, 1000, 0, "C1")};
    g.Ruleaza(1);
    ASSERT_EQ(g.mesaje.size(), 1u);
    EXPECT_EQ(g.mesaje[0], QStringLiteral("Nu mai exista coli in stoc!"));
    EXPECT_TRUE(g.motor.swNuMaiExistaColiInStoc());

    // An empty sheet list ends the run with the pieces unplaced, without a flag.
    Magazin v({{900, 900}});
    v.coli.clear();
    v.Ruleaza(1);
    EXPECT_FALSE(v.motor.swNuMaiExistaColiInStoc());
    EXPECT_TRUE(v.geam().Opti.empty());
}

TEST_F(RataFixa, AStopKeepsTheResultAndItsStatistics)
{
    Magazin s;
    s.Ruleaza(1);
    TGeamOpti& g = s.geam();
    ASSERT_FALSE(g.Opti.empty());
    // Tree text and figures are copied now, because the next sweep works on the same glass.
    const std::string arbori = Descrie(g.Opti);
    const double pierdere = g.vPierdere;
    const int coli = g.vNrColiIn, tai = g.vNrTai, capeteOut = g.vNrCapetiOut;

    // A later sweep runs out of stock in its first run.
    s.coli = {Coala(3210, 2250, 1, "C3210")};
    s.Ruleaza(1);
    EXPECT_TRUE(s.motor.swNuMaiExistaColiInStoc());
    // The stopped sweep must neither replace the earlier plan nor zero its figures, unlike a glass
    // that had no plan at all.
    EXPECT_EQ(Descrie(g.Opti), arbori);
    EXPECT_EQ(g.vPierdere, pierdere);
    EXPECT_EQ(g.vNrColiIn, coli);
    EXPECT_EQ(g.vNrTai, tai);
    EXPECT_EQ(g.vNrCapetiOut, capeteOut);

    // The window's Stop during the second variant of a sweep.
    Magazin t;
    int runde = 0;
    t.motor.OnSetLblNrColiOptiCaption = [&](const QString& text) {
        // The sheet label goes back to "0" when a variant starts, so the second "0" marks the
        // second variant. By then the first one has stored its result.
        if (text == QStringLiteral("0") && ++runde == 2)
            t.motor.swStopOptiComplet = true;
    };
    t.Ruleaza(1);
    ASSERT_FALSE(t.geam().Opti.empty());
    // The kept plan is the first variant's, and its figures must be counted from that plan and not
    // from the one broken off.
    const TSuprafeteOpti st = TOptiGeam::CalculeazaSuprafete(t.geam().Opti, 200, 400);
    EXPECT_EQ(t.geam().vNrColiIn, st.NrColi);
    EXPECT_EQ(t.geam().vPierdere, st.Pierdere);
    EXPECT_EQ(t.geam().vNrCapetiOut, st.NrCapetiOut);
    EXPECT_EQ(t.motor.FPool.Folosite(), 0u);
}

TEST_F(RataFixa, SnapshotReplacesTheStockCallbacks)
{
    Magazin s;
    s.resturi = {Rest(1300, 900, 71, 5)};
    // Reads the stock once, through the hook, and keeps it for the runs that follow.
    s.motor.PreiaStocul();
    EXPECT_EQ(s.apeluriColi, 1);
    s.coli.clear(); // later changes of the stock are not seen
    s.Ruleaza(1);
    // Two variants have run without asking again. The shop's list is empty by now, so a full plan
    // can only have come from the snapshot.
    EXPECT_EQ(s.apeluriColi, 1);
    EXPECT_EQ(s.Panouri(), int(PieseMagazin.size()));
}

} // namespace
} // namespace vitralo::testing

// The beam-search engine: size classes, state merging, widening against the
// state budget, early stop, the fallback to the classic search, and runs
// end to end beside the classic engine. Positive rates throughout.

#include "EngineTestSupport.h"

#include "optimisation/engine/OptiGeamBeam.h"
#include "support/ExportGolden.h"

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

struct RataStari : ::testing::Test {
    RataStari()
    {
        GlobalStariPeMs = 1;
        GlobalIncercariPeMs = 1;
    }
    ~RataStari() override
    {
        GlobalStariPeMs = 0;
        GlobalIncercariPeMs = 0;
    }
};

TSetariProfile SetariBeam(bool rotire = true)
{
    TSetariProfile s;
    s.AruncaXsauY = 100;
    s.AruncaXsiY = 300;
    s.GrosimeDisc = 3;
    s.Rotire = rotire;
    return s;
}

TEST_F(RataStari, IdenticalPiecesFormOneClassAndAreUsedInListOrder)
{
    TCautareBeamPeDreptunghi b;
    b.Pregateste(PieseDin({{500, 400}, {300, 200}, {500, 400}, {500, 400}, {400, 500}}));
    ASSERT_TRUE(b.Cauta(1600, 1000, false, 0, 200, SetariBeam()));
    ASSERT_EQ(b.Clase().size(), 3u);
    EXPECT_EQ(b.Clase()[0].Indici, (std::vector<int> {0, 2, 3})); // 500x400 before 400x500 (X descending)
    EXPECT_EQ(b.Clase()[1].Indici, (std::vector<int> {4}));
    EXPECT_EQ(b.Clase()[2].Indici, (std::vector<int> {1}));
    // Along every decision chain, piece 2 follows piece 0 and piece 3 follows piece 2.
    for (std::size_t d = 0; d < b.Decizii().size(); ++d) {
        std::vector<int> folosite;
        for (int i = int(d); i >= 0; i = b.Decizii()[std::size_t(i)].Parinte)
            folosite.push_back(b.Decizii()[std::size_t(i)].Piesa);
        auto are = [&](int p) { return std::find(folosite.begin(), folosite.end(), p) != folosite.end(); };
        if (are(3))
            EXPECT_TRUE(are(2));
        if (are(2))
            EXPECT_TRUE(are(0));
    }
}

TEST_F(RataStari, WithoutRotationAClassAddsAtMostTwoMoves)
{
    TCautareBeamPeDreptunghi b;
    b.Pregateste(PieseDin({{500, 400}}));
    b.Cauta(2000, 2000, false, 0, 200, SetariBeam(false));
    // From the root: two placements and the closing of the rectangle, then the next step.
    ASSERT_GT(b.Decizii().size(), 4u);
    EXPECT_EQ(b.Decizii()[0].Parinte, -1);
    EXPECT_EQ(b.Decizii()[0].Taiere, TDirTaiere::dtVERT);
    EXPECT_EQ(b.Decizii()[1].Parinte, -1);
    EXPECT_EQ(b.Decizii()[1].Taiere, TDirTaiere::dtORIZ);
    EXPECT_EQ(b.Decizii()[2].Parinte, -1);
    EXPECT_EQ(b.Decizii()[2].Piesa, -1);
    EXPECT_NE(b.Decizii()[3].Parinte, -1);
}

TEST_F(RataStari, StatesWithTheSameStackAndPiecesAreMerged)
{
    TCautareBeamPeDreptunghi b;
    b.Pregateste(PieseDin({{500, 400}, {300, 200}}));
    b.PregatesteRulare(2);
    auto stare = [](std::int64_t supCap, std::int64_t serial) {
        TStare s;
        s.Stiva = {TDreptDeschis {700, 300, 2, TDirTaiere::dtORIZ, false, true}};
        s.NrStiva = 1;
        s.Folosite = {3};
        s.Scor.SupCap = supCap;
        s.Serial = serial;
        return s;
    };
    TStare a = stare(100, 1), c = stare(200, 2), d = stare(50, 3);
    EXPECT_EQ(TOptiGeamBeam::CheieStare(a), TOptiGeamBeam::CheieStare(c)); // the score is not in the key
    b.AdaugaCandidat(a);
    b.AdaugaCandidat(c);
    b.AdaugaCandidat(d);
    ASSERT_EQ(b.Candidati().size(), 1u);
    EXPECT_EQ(b.Candidati()[0]->Scor.SupCap, 200);
    EXPECT_EQ(b.Candidati()[0]->Serial, 2);

    TStare alta = stare(10, 4);
    alta.Stiva[0].Nivel = 3; // a different stage is a different state
    EXPECT_NE(TOptiGeamBeam::CheieStare(alta), TOptiGeamBeam::CheieStare(a));
    b.AdaugaCandidat(alta);
    EXPECT_EQ(b.Candidati().size(), 2u);
}

TEST_F(RataStari, WidthOneCompletesWithABudgetOfOneState)
{
    TCautareBeamPeDreptunghi b;
    int widths = 0;
    b.OnStopCoala = [&] { ++widths; };
    b.Pregateste(PieseDin({{500, 400}, {300, 200}, {250, 250}}));
    ASSERT_TRUE(b.Cauta(1000, 1000, true, 0, 1, SetariBeam()));
    EXPECT_EQ(widths, 0); // the budget ends the widening after width 1
    EXPECT_NE(b.CelMaiBun().PasImp, nullptr);
    EXPECT_EQ(b.Cifre().SupUtil, 500 * 400 + 300 * 200 + 250 * 250);
    EXPECT_GT(b.NrIncerc, 1);
    EXPECT_EQ(b.NrStariTotal, b.NrIncerc);
}

TEST_F(RataStari, NothingFitsWidensToTheLastWidthAndFallsBack)
{
    TCautareBeamPeDreptunghi b;
    int widths = 0;
    b.OnStopCoala = [&] { ++widths; };
    b.Pregateste(PieseDin({{3000, 2000}}));
    EXPECT_FALSE(b.Cauta(1000, 1000, true, 0, 100000, SetariBeam()));
    EXPECT_EQ(widths, 12); // 1, 2, ... 2048 each followed by another; 4096 is the last
    EXPECT_EQ(b.CelMaiBun().PasImp, nullptr);
    EXPECT_EQ(b.NrStariTotal, 13 * 2); // root and its closing per width
}

TEST_F(RataStari, StateCounterAgainstTheBudget)
{
    // An offcut under 4 m2: no second pass, so every width is of the first.
    std::vector<std::pair<int, int>> piese;
    for (int i = 0; i < 10; ++i)
        piese.push_back({150 + 41 * i, 120 + 29 * i});
    std::vector<std::int64_t> dupaLatime; // states generated when each width completed
    {
        TCautareBeamPeDreptunghi b;
        b.OnStopCoala = [&] { dupaLatime.push_back(b.NrIncerc); };
        b.Pregateste(PieseDin(piese));
        ASSERT_TRUE(b.Cauta(1500, 1000, false, 0, 1000000, SetariBeam()));
        ASSERT_GE(dupaLatime.size(), 3u);
    }
    struct Caz {
        std::int64_t buget;
        std::size_t latimiIncheiate; // widths followed by another
    };
    const std::int64_t s1 = dupaLatime[0], s2 = dupaLatime[1];
    for (const Caz& c : {Caz {s1 - 1, 0}, Caz {s1, 1}, Caz {s2 - 1, 1}, Caz {s2, 2}}) {
        TCautareBeamPeDreptunghi b;
        std::size_t opriri = 0;
        b.OnStopCoala = [&] { ++opriri; };
        b.Pregateste(PieseDin(piese));
        ASSERT_TRUE(b.Cauta(1500, 1000, false, 0, int(c.buget), SetariBeam()));
        EXPECT_EQ(opriri, c.latimiIncheiate) << "budget " << c.buget;
        EXPECT_GT(b.NrStariTotal, c.buget); // the width cut short still counts
    }
}

TEST_F(RataStari, EarlyStopOnASheetButNotOnAnOffcut)
{
    TCautareBeamPeDreptunghi foaie, rest;
    foaie.Pregateste(PieseDin({{1000, 950}, {100, 40}}));
    rest.Pregateste(PieseDin({{1000, 950}, {100, 40}}));
    ASSERT_TRUE(foaie.Cauta(1000, 1000, true, 8, 100000, SetariBeam()));
    ASSERT_TRUE(rest.Cauta(1000, 1000, false, 0, 100000, SetariBeam()));
    EXPECT_LT(foaie.NrStariTotal, rest.NrStariTotal);
    EXPECT_LE(foaie.Cifre().NrCap, 1);
}

// End to end: the beam engine alone, then both engines on one glass type.
struct MagazinBeam {
    TOptiGeamBaza baza;
    TArrayOfTCoala coli {Coala(3210, 2250, 20, "C3210")};
    std::vector<std::pair<int, int>> piese = {{1200, 800}, {1200, 800}, {900, 600}, {1500, 400}, {700, 700},
        {2000, 1100}, {450, 380}, {1000, 950}, {600, 1300}, {820, 510}, {1100, 300}, {500, 500}};
    MagazinBeam()
    {
        int nr = 0;
        for (auto [x, y] : piese)
            baza.AdaugaGeamLaListaInit("F4", "Float", "C", QString::number(++nr), nr, x, y, TSursaGeam::sgStraturi);
        TSetariProfile s = SetariBeam();
        s.AruncaXsauY = 200;
        s.AruncaXsiY = 400;
        baza.ListaGeamuri[0].Setari = s;
        baza.ListaGeamuri[0].StocColi = 20;
    }
    void Leaga(TOptiGeam& m)
    {
        m.OnGetListaColi = [this](const QString&, const QString&, TSursaGeam, TArrayOfTCoala& l) { l = coli; };
        m.Initializari(&baza, 0, nullptr, false);
        m.SetEfort(1);
    }
    // Panes in the result, every tree checked for its geometry and offcut marks.
    int Panouri() const
    {
        const TGeamOpti& g = baza.ListaGeamuri[0];
        int n = 0;
        for (const TOptimizat& o : g.Opti)
            n += VerificaArbore(o.PasTaiere.get(), 3, g.Setari, true);
        return n;
    }
};

TEST_F(RataStari, BeamEngineRunsEndToEndAndIsDeterministic)
{
    auto ruleaza = [] {
        MagazinBeam m;
        TOptiGeamBeam beam;
        m.Leaga(beam);
        beam.OptimizeazaGeamDupaIndex(0, 20, 10, 0, false);
        EXPECT_EQ(m.Panouri(), int(m.piese.size()));
        EXPECT_GT(beam.NrStariTotal, 0);
        const TGeamOpti& g = m.baza.ListaGeamuri[0];
        ExpectPlanValid(g, 0);
        return Descrie(g.Opti) + std::to_string(g.vNrColiIn) + " " + std::to_string(g.vPierdere) + " " +
            std::to_string(beam.NrStariTotal);
    };
    const std::string prima = ruleaza();
    EXPECT_EQ(prima, ruleaza());
    // The same on every machine: pinned in a reference file.
    testing::ExpectMatchesGolden(QStringLiteral("optimisation/beam-effort1.txt"), QByteArray::fromStdString(prima));
}

TEST_F(RataStari, BothEnginesKeepTheBetterResult)
{
    // As the window runs "Ambele": both engines initialised for the request,
    // the classic sweep, then the beam sweep against the stored result.
    MagazinBeam m;
    TOptiGeam clasic;
    TOptiGeamBeam beam;
    m.Leaga(clasic);
    m.Leaga(beam);
    clasic.OptimizeazaGeamDupaIndex(0, 20, 10, 0, false);
    const TGeamOpti& g = m.baza.ListaGeamuri[0];
    const int coliClasic = g.vNrColiIn;
    const int taieriClasic = g.vNrTai;
    ASSERT_GT(coliClasic, 0);
    beam.OptimizeazaGeamDupaIndex(0, 20, 10, 0, false);
    EXPECT_LE(g.vNrColiIn, coliClasic);
    if (g.vNrColiIn == coliClasic && g.vNrTai > taieriClasic)
        EXPECT_GT(g.vSupCapeti, 0.0); // kept for its offcuts, not for its cuts
    EXPECT_EQ(m.Panouri(), int(m.piese.size()));
    const TSuprafeteOpti st = TOptiGeam::CalculeazaSuprafete(g.Opti, 200, 400);
    EXPECT_EQ(g.vNrColiIn, st.NrColi);
    EXPECT_EQ(g.vNrTai, st.NrTai);
}

} // namespace
} // namespace vitralo::testing

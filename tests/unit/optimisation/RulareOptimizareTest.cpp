// The optimisation window's run controller over a fake engine and clock.

#include "app/optimisation/RulareOptimizare.h"
#include "app/optimisation/SetariFereastraOpti.h"
#include "optimisation/engine/OptiGeam.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/FakeClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace vitralo {
namespace {

// One run as the fake engine was asked for it.
struct TApel {
    char Motor; // 'C' classic, 'B' beam
    int Index;
    int T;
    int M;
    bool Estimare;
    bool operator==(const TApel&) const = default;
};

// What a run of the fake engine does: how long it takes, how much it counts,
// the sheets it leaves, whether Stop is pressed during it.
struct TScenariu {
    std::int64_t Ms = 10;
    std::int64_t Contor = 0;
    int ColiRamase = -1; // -1: unchanged
    bool Stop = false;
    bool FaraColi = false;
};

class FakeMotor : public IMotorOpti {
public:
    FakeMotor(char nume, FakeClock& clock, TOptiGeamBaza& baza, std::vector<TApel>& apeluri)
        : FNume(nume), FClock(clock), FBaza(baza), FApeluri(apeluri)
    {
    }
    TRulareOptimizare* Rulare = nullptr;
    std::deque<TScenariu> Scenarii; // consumed one per run; empty: the default
    bool Oprire = false;

    void OptimizeazaGeamDupaIndex(int index, int T, int M, int, bool estimare) override
    {
        FApeluri.push_back({FNume, index, T, M, estimare});
        TScenariu s;
        if (!Scenarii.empty()) {
            s = Scenarii.front();
            Scenarii.pop_front();
        }
        Oprire = false; // as the engines do when a run starts
        Rulare->LaInceputOptiUnGeam();
        FClock.Advance(s.Ms);
        FContor += s.Contor;
        if (s.ColiRamase >= 0)
            FBaza.ListaGeamuri[std::size_t(index)].ColiRamase = s.ColiRamase;
        FFaraColi = s.FaraColi;
        if (s.Stop)
            Rulare->Stop();
        Rulare->LaSfarsitOptiUnGeam();
    }
    bool Oprit() const override { return Oprire; }
    void SetOprit(bool oprit) override { Oprire = oprit; }
    bool NuMaiExistaColiInStoc() const override { return FFaraColi; }
    std::int64_t ContorTotal() const override { return FContor; }
    std::int64_t NrIncerc() const override { return 1234567; }
    void SetEfort(int efort) override { Efort = efort; }
    int Efort = 0;

private:
    char FNume;
    FakeClock& FClock;
    TOptiGeamBaza& FBaza;
    std::vector<TApel>& FApeluri;
    std::int64_t FContor = 0;
    bool FFaraColi = false;
};

class RulareTest : public ::testing::Test {
protected:
    RulareTest()
    {
        for (const char* cod : {"G4", "G6", "G8"}) {
            TGeamOpti& g = Baza.ListaGeamuri.emplace_back();
            g.Cod = QString::fromLatin1(cod);
            g.StocColi = 10;
            g.ColiRamase = 10;
        }
        Clasic.Rulare = &Rulare;
        Beam.Rulare = &Rulare;
        Rulare.CitesteCoefEstimare = [this] { return Coef; };
        Rulare.ScrieCoefEstimare = [this](int c) { coefScris.push_back(c); };
        Rulare.AfiseazaMesaj = [this](const QString& m) { Mesaje << m; };
        Rulare.SelecteazaGeam = [this](int i) { Selectate.push_back(i); };
    }
    ~RulareTest() override
    {
        GlobalIncercariPeMs = 0;
        GlobalStariPeMs = 0;
    }
    // Gives a glass a result, as a finished run would.
    void CuRezultat(int index) { Baza.ListaGeamuri[std::size_t(index)].Opti.emplace_back(); }

    FakeClock Ceas;
    TOptiGeamBaza Baza;
    std::vector<TApel> Apeluri;
    FakeMotor Clasic {'C', Ceas, Baza, Apeluri};
    FakeMotor Beam {'B', Ceas, Baza, Apeluri};
    TRulareOptimizare Rulare {Baza, Clasic, Beam, Ceas};
    int Coef = 25000;
    std::vector<int> coefScris;
    QStringList Mesaje;
    std::vector<int> Selectate;
};

TEST_F(RulareTest, EstimateAndRealRunsPerAlgorithm)
{
    struct Caz {
        int Algoritm;
        int T;
        std::vector<TApel> Asteptat;
    };
    const std::vector<Caz> cazuri = {
        {1, 300, {{'B', 0, 20, 0, true}, {'B', 0, 1000, 100, false}}},
        {1, 3000, {{'B', 0, 60, 0, true}, {'B', 0, 3000, 100, false}}},
        {2, 3000, {{'C', 0, 60, 0, true}, {'C', 0, 3000, 100, false}, {'B', 0, 3000, 100, false}}},
        {2, 300, {{'C', 0, 6, 0, true}, {'C', 0, 300, 100, false}, {'B', 0, 1000, 100, false}}},
        {2, 1025, {{'C', 0, 20, 0, true}, {'C', 0, 1025, 100, false}, {'B', 0, 1025, 100, false}}}, // 20.5: even
        {2, 1075, {{'C', 0, 22, 0, true}, {'C', 0, 1075, 100, false}, {'B', 0, 1075, 100, false}}}, // 21.5: even
        {2, 20, {{'C', 0, 20, 100, false}, {'B', 0, 1000, 100, false}}}, // an estimate below 1 ms is skipped
    };
    for (const Caz& caz : cazuri) {
        Apeluri.clear();
        Rulare.FAlgoritm = caz.Algoritm;
        ASSERT_TRUE(Rulare.ButtonOptiSel(0, caz.T));
        EXPECT_EQ(Apeluri, caz.Asteptat) << "algorithm " << caz.Algoritm << ", " << caz.T << " ms";
    }
}

TEST_F(RulareTest, TimingModeRunsTheClassicEngineOnlyWithoutEstimate)
{
    Rulare.swDeterminaTimpOptim = true;
    Rulare.FAlgoritm = 1;
    ASSERT_TRUE(Rulare.ButtonOptiSel(0, 1000));
    EXPECT_EQ(Apeluri, (std::vector<TApel> {{'C', 0, 1000, 0, false}}));
    Rulare.LaStopCoala();
    Rulare.LaStopCoala();
    EXPECT_EQ(Rulare.testNr, 2);
    EXPECT_EQ(Rulare.testMedie, 2 * 1234567);
}

TEST_F(RulareTest, TheAttemptCountShowsWithTheUsersThousandsSeparator)
{
    const QChar saved = ProgramFormat().ThousandSeparator;
    QStringList shown;
    Rulare.AfiseazaNrIncerc = [&shown](const QString& text) { shown << text; };
    for (const QChar separator : {QChar(u','), QChar(u'.'), QChar(u' ')}) {
        SetThousandSeparator(separator);
        Rulare.LaStopCoala();
    }
    SetThousandSeparator(saved);
    EXPECT_EQ(shown, (QStringList {"1,234,567", "1.234.567", "1 234 567"}));
}

TEST_F(RulareTest, CalibrationNeedsTwoSecondsOfRunsAndThenStays)
{
    Rulare.swDeterminaTimpOptim = true; // the classic engine alone, no estimate
    Clasic.Scenarii = {{1500, 3000000}, {600, 1300000}, {5000, 1}};
    Rulare.OptimizeazaGeamCuAlgoritm(0, 1000, 0);
    EXPECT_EQ(Rulare.FIncercariPeMs, 0) << "1500 ms are not enough";
    Rulare.OptimizeazaGeamCuAlgoritm(0, 1000, 0);
    EXPECT_EQ(Rulare.FIncercariPeMs, 2047) << "4,300,000 div 2100";
    Rulare.OptimizeazaGeamCuAlgoritm(0, 1000, 0);
    EXPECT_EQ(Rulare.FIncercariPeMs, 2047) << "a rate once measured is kept";
    Rulare.TransmiteCalibrarea();
    EXPECT_EQ(GlobalIncercariPeMs, 2047);

    Rulare.swDeterminaTimpOptim = false;
    Rulare.FAlgoritm = 1;
    Beam.Scenarii = {{1999, 500000}};
    Rulare.OptimizeazaGeamCuAlgoritm(0, 1000, 0);
    EXPECT_EQ(Rulare.FStariPeMs, 0) << "a single run of 1999 ms gives none";
    Beam.Scenarii = {{1, 0}};
    Rulare.OptimizeazaGeamCuAlgoritm(0, 1000, 0);
    EXPECT_EQ(Rulare.FStariPeMs, 250) << "500000 div 2000";

    TRulareOptimizare lent {Baza, Clasic, Beam, Ceas};
    lent.swDeterminaTimpOptim = true;
    Clasic.Scenarii = {{2500, 100}};
    lent.OptimizeazaGeamCuAlgoritm(0, 1000, 0);
    EXPECT_EQ(lent.FIncercariPeMs, 1) << "a rate below 1 is raised to 1";
}

TEST_F(RulareTest, TheCoefficientFollowsLongRunsOnly)
{
    struct Caz {
        std::int64_t EstimareMs; // the estimate run
        std::int64_t RealMs; // the real run
        bool Stop;
        std::vector<int> Scris;
    };
    const std::vector<Caz> cazuri = {
        {800, 40000, false, {31250}}, // est 20 s: 25000 x ((60 + 40) / 4) / 20
        {800, 10000, false, {}}, // 10 s is not over 10 s
        {800, 40000, true, {}}, // stopped
        {40, 40000, false, {}}, // est 1 s is not over 1 s
    };
    Rulare.FAlgoritm = 1;
    for (const Caz& caz : cazuri) {
        coefScris.clear();
        Beam.Scenarii = {{caz.EstimareMs}, {caz.RealMs, 0, -1, caz.Stop}};
        ASSERT_TRUE(Rulare.ButtonOptiSel(0, 3000));
        EXPECT_EQ(coefScris, caz.Scris) << caz.EstimareMs << " / " << caz.RealMs;
    }
    EXPECT_EQ(FormatTimp(20000), QStringLiteral("00:00:20"));
    EXPECT_EQ(FormatTimp(3 * 3600000 + 61000), QStringLiteral("03:01:01"));
}

TEST_F(RulareTest, SheetsUsedByTheEstimateBoundTheOffcutReuse)
{
    struct Caz {
        int ColiRamase;
        int M;
    };
    Rulare.FAlgoritm = 1;
    for (const Caz& caz : std::vector<Caz> {{7, 3}, {0, 100}, {10, 100}}) {
        Baza.ListaGeamuri[1].ColiRamase = 10;
        Beam.Scenarii = {{10, 0, caz.ColiRamase}};
        Apeluri.clear();
        Rulare.ButtonOptiSel(1, 3000);
        ASSERT_EQ(Apeluri.size(), 2u);
        EXPECT_EQ(Apeluri[1].M, caz.M) << caz.ColiRamase << " of 10 sheets left";
    }
}

TEST_F(RulareTest, StopEndsTheCommandAfterTheGlassAndIsCleared)
{
    Rulare.FAlgoritm = 2;
    // Glass 0 runs whole; Stop during the classic half of glass 1.
    Clasic.Scenarii = {{}, {}, {}, {10, 0, -1, true}};
    ASSERT_TRUE(Rulare.ButtonOptiTot(3000));
    EXPECT_EQ(Selectate, (std::vector<int> {0, 1}));
    ASSERT_EQ(Apeluri.size(), 5u);
    EXPECT_EQ(Apeluri.back(), (TApel {'C', 1, 3000, 100, false})) << "the beam half does not run";
    EXPECT_FALSE(Rulare.OptiOprita());
    EXPECT_FALSE(Rulare.InPrelucrare());

    // A Stop during the estimate run ends the glass there.
    Apeluri.clear();
    Clasic.Scenarii = {{10, 0, -1, true}};
    ASSERT_TRUE(Rulare.ButtonOptiSel(2, 3000));
    EXPECT_EQ(Apeluri.size(), 1u);

    ASSERT_TRUE(Rulare.IncepePrelucrarea());
    EXPECT_FALSE(Rulare.ButtonOptiSel(0, 3000)) << "busy: inert";
    EXPECT_FALSE(Rulare.ButtonOptiTot(3000));
    Rulare.TerminaPrelucrarea();
}

TEST_F(RulareTest, AllGlassesRunEveryTimeTheListOnlyThoseWithoutAResult)
{
    Rulare.FAlgoritm = 1;
    Rulare.ButtonOptiTot(3000);
    Rulare.ButtonOptiTot(3000);
    EXPECT_EQ(Apeluri.size(), 12u) << "three glasses, twice, estimate and run";

    Apeluri.clear();
    Selectate.clear();
    CuRezultat(0);
    CuRezultat(2);
    Rulare.OptimizeazaListaGeamuri(3000);
    EXPECT_EQ(Selectate, (std::vector<int> {0, 1, 2}));
    ASSERT_EQ(Apeluri.size(), 2u);
    EXPECT_EQ(Apeluri[1].Index, 1);
}

TEST_F(RulareTest, OutOfSheetsIsReportedAfterTheRunWithTheEffortHandedOn)
{
    Rulare.FAlgoritm = 1;
    Rulare.FEfort = 3;
    Beam.Scenarii = {{}, {10, 0, -1, false, true}};
    Rulare.ButtonOptiSel(1, 3000);
    EXPECT_EQ(Mesaje, (QStringList {"Nu mai exista coli in stoc pentru G6 !"}));
    EXPECT_EQ(Clasic.Efort, 3);
    EXPECT_EQ(Beam.Efort, 3);
}

TEST(EffortHint, Texts)
{
    EXPECT_EQ(HintEfort(8),
        "Efort 8 din 8: baleiajul incearca PierdereMin 1..8, adica 16 combinatii pe geam. Mai mult efort inseamna "
        "praguri mai stricte, deci cautare mai lunga si plan cel putin la fel de bun; mai putin efort inseamna "
        "optimizare mai rapida.");
    EXPECT_EQ(HintEfort(1),
        "Efort 1 din 8: baleiajul incearca PierdereMin 8..8, adica 2 combinatii pe geam. Mai mult efort inseamna "
        "praguri mai stricte, deci cautare mai lunga si plan cel putin la fel de bun; mai putin efort inseamna "
        "optimizare mai rapida.");
}

TEST(WindowIniKeys, ValuesOutsideTheirRangeReadAsTheDefaults)
{
    QTemporaryDir dir;
    TMemIniFile ini(dir.filePath("Vitralo.ini"));
    TSetariFereastraOpti implicit;
    implicit.Citeste(ini);
    EXPECT_EQ(implicit.edtTimpPerCoala, "3000");
    EXPECT_EQ(implicit.Algoritm, 1);
    EXPECT_EQ(implicit.Efort, 8);
    EXPECT_TRUE(implicit.btnDetalii);
    EXPECT_EQ(CitesteCoefEstimareTimp(ini), 25000);

    for (const auto& [cheie, valoare] : std::vector<std::pair<const char*, const char*>> {{"Algoritm", "5"},
             {"IncercariPeMs", "-4"}, {"StariPeMs", "-1"}, {"Efort", "12"}, {"edtTimpPerCoala", "abc"}})
        ini.WriteString(SectiuneOptimizareGeam, QString::fromLatin1(cheie), QString::fromLatin1(valoare));
    TSetariFereastraOpti s;
    s.Citeste(ini);
    EXPECT_EQ(s.Algoritm, 1);
    EXPECT_EQ(AlgoritmSetat(ini), 1);
    EXPECT_EQ(s.IncercariPeMs, 0);
    EXPECT_EQ(s.StariPeMs, 0);
    EXPECT_EQ(s.Efort, 8);
    EXPECT_EQ(s.edtTimpPerCoala, "3000");

    s.Algoritm = 2;
    s.edtTimpPerCoala = "750";
    s.cbxNuModificaStocul = true;
    s.Scrie(ini);
    ScrieCoefEstimareTimp(ini, 31250);
    TSetariFereastraOpti inapoi;
    inapoi.Citeste(ini);
    EXPECT_EQ(inapoi.Algoritm, 2);
    EXPECT_EQ(inapoi.edtTimpPerCoala, "750");
    EXPECT_TRUE(inapoi.cbxNuModificaStocul);
    EXPECT_EQ(CitesteCoefEstimareTimp(ini), 31250);

    EXPECT_EQ(CitesteTimpPerCoala("0"), 1);
    EXPECT_EQ(CitesteTimpPerCoala("300"), 300);
    EXPECT_FALSE(TimpPerCoalaValid("0"));
    EXPECT_FALSE(TimpPerCoalaValid("1.5"));
    EXPECT_TRUE(TimpPerCoalaValid("1000"));
}

} // namespace
} // namespace vitralo

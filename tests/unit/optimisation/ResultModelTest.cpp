#include "optimisation/model/OptiGeamBaza.h"
#include "support/CutTreeBuilder.h"

#include <gtest/gtest.h>

namespace vitralo {
namespace {

struct CazPierdere {
    int x, y;
    bool pierdere;
};

TEST(ResultModel, WasteTestByEitherSideAndBothSides)
{
    // AruncaXsauY 100, AruncaXsiY 300.
    const CazPierdere cazuri[] = {
        {250, 150, true}, // both sides below 300
        {400, 150, false}, // one side reaches 300
        {90, 500, true}, // a side below 100
        {100, 300, false}, // both limits reached exactly
        {500, 99, true},
        {299, 299, true},
    };
    for (const CazPierdere& c : cazuri)
        EXPECT_EQ(EsteRestPierdere(100, 300, c.x, c.y), c.pierdere) << c.x << "x" << c.y;
}

TEST(ResultModel, LeadingDigitsOfAText)
{
    EXPECT_EQ(CifreDeInceput(QStringLiteral("123ABC45")), QStringLiteral("123"));
    EXPECT_EQ(CifreDeInceput(QStringLiteral("A12")), QString());
    EXPECT_EQ(CifreDeInceput(QString()), QString());
    EXPECT_EQ(CifreDeInceput(QStringLiteral("0042")), QStringLiteral("0042"));
}

TEST(ResultModel, AddingPiecesFindsTheGlassTypeByExactCode)
{
    TOptiGeamBaza baza;
    baza.AdaugaGeamLaListaInit("F4", "Float 4", "C1", "d1", 1, 500, 400, TSursaGeam::sgStraturi);
    PDeOptimizat p = baza.AdaugaGeamLaListaInit("F4", "Other name", "C2", "d2", 2, 600, 300, TSursaGeam::sgTermopan);
    baza.AdaugaGeamLaListaInit("f4", "Lower case", "C3", "d3", 3, 100, 100, TSursaGeam::sgCompAcc);

    ASSERT_EQ(baza.ListaGeamuri.size(), 2u);
    const TGeamOpti& g = baza.ListaGeamuri[0];
    EXPECT_EQ(g.Denumire, QStringLiteral("Float 4"));
    EXPECT_EQ(g.SursaGeam, TSursaGeam::sgStraturi);
    ASSERT_EQ(g.ListaInit.size(), 2u);
    EXPECT_EQ(p, &g.ListaInit[1]);
    EXPECT_EQ(p->NumeCom, QStringLiteral("C2"));
    EXPECT_EQ(p->Descriere, QStringLiteral("d2"));
    EXPECT_EQ(p->NrCrt, 2);
    EXPECT_EQ(p->X, 600);
    EXPECT_EQ(p->Y, 300);
    EXPECT_TRUE(p->swFolosit);
    EXPECT_FALSE(p->swMomentanExclus);
    EXPECT_TRUE(p->Descriere2.isEmpty());
    EXPECT_EQ(baza.ListaGeamuri[1].Cod, QStringLiteral("f4"));
}

TOptimizat FoaieCuUnGeam(int X, int Y)
{
    return testing::Folosit(
        X, Y, testing::NodCuGeam(X, Y, {}, TDirTaiere::dtORIZ, testing::Frunza(0, 0), testing::Frunza(0, 0)));
}

TEST(ResultModel, FreeingOneGlassResultIgnoresIndicesOutsideTheList)
{
    TOptiGeamBaza baza;
    baza.AdaugaGeamLaListaInit("F4", "Float 4", "C1", "d1", 1, 500, 400, TSursaGeam::sgStraturi);
    TGeamOpti& g = baza.ListaGeamuri[0];
    g.Opti.push_back(FoaieCuUnGeam(3210, 2250));
    g.Opti.push_back(FoaieCuUnGeam(1000, 1000));
    g.vPierdere = 12.5;
    g.vNrColiIn = 2;
    g.vNrTai = 7;

    baza.FreeListaGeamuriOpti(-1);
    baza.FreeListaGeamuriOpti(1);
    EXPECT_EQ(g.Opti.size(), 2u);
    EXPECT_DOUBLE_EQ(g.SupTotalIntratMP(), (3210.0 * 2250 + 1000.0 * 1000) / 1000000.0);

    baza.FreeListaGeamuriOpti(0);
    EXPECT_TRUE(g.Opti.empty());
    EXPECT_EQ(g.vPierdere, 0.0);
    EXPECT_EQ(g.vNrColiIn, 0);
    EXPECT_EQ(g.vNrTai, 7); // other figures stay
    EXPECT_EQ(g.SupTotalIntratMP(), 0.0);
    EXPECT_EQ(g.ListaInit.size(), 1u);

    baza.FreeListaGeamuri();
    EXPECT_TRUE(baza.ListaGeamuri.empty());
}

TEST(ResultModel, PaneSizeOnTheSheetFollowsTheTurn)
{
    TPasTaiere nod;
    nod.Geam = std::make_unique<TDeOptimizat>();
    nod.Geam->X = 600;
    nod.Geam->Y = 400;
    EXPECT_EQ(nod.XGeam(), 600);
    EXPECT_EQ(nod.YGeam(), 400);
    nod.Rotit = true;
    EXPECT_EQ(nod.XGeam(), 400);
    EXPECT_EQ(nod.YGeam(), 600);
}

TEST(ResultModel, WorkingNodesAreReusedByThePool)
{
    TPasImpPool pool;
    TImp imp;
    imp.PasImp = pool.Aloca();
    imp.PasImp->Poz = 0;
    imp.PasImp->Rest1 = pool.Aloca();
    imp.PasImp->Rest2 = pool.Aloca();
    imp.PasImp->Rest2->X = 77;
    EXPECT_EQ(pool.Folosite(), 3u);
    const std::size_t capacitate = pool.Capacitate();

    FreeTImp(imp, pool);
    EXPECT_EQ(imp.PasImp, nullptr);
    EXPECT_EQ(pool.Folosite(), 0u);
    FreeTImp(imp, pool); // null tolerated

    TPasImp* nou = pool.Aloca();
    EXPECT_EQ(nou->X, 0); // handed out clean
    EXPECT_EQ(nou->Poz, -1);
    EXPECT_EQ(nou->Rest1, nullptr);
    EXPECT_EQ(pool.Capacitate(), capacitate);
    FreeTPasImp(nou, pool);
}

TEST(ResultModel, OwnedTreesGoBackToThePoolWhicheverWayTheScopeEnds)
{
    TPasImpPool pool;
    TImp imp;
    TArrayOfTCoala coli(2);
    auto cuArbori = [&](bool iesireTimpurie) {
        const TArboriDetinuti arbori(pool, imp, coli);
        imp.PasImp = pool.Aloca();
        coli[1].Imp.PasImp = pool.Aloca(); // taken after the owner was made
        if (iesireTimpurie)
            return;
        coli[0].Imp.PasImp = pool.Aloca();
    };
    for (bool iesireTimpurie : {true, false}) {
        cuArbori(iesireTimpurie);
        EXPECT_EQ(pool.Folosite(), 0u) << iesireTimpurie;
        EXPECT_EQ(imp.PasImp, nullptr);
        EXPECT_EQ(coli[0].Imp.PasImp, nullptr);
        EXPECT_EQ(coli[1].Imp.PasImp, nullptr);
    }
}

} // namespace
} // namespace vitralo

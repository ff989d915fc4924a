// Loading stored optimisations into the result object.

#include "optimisation/results/StoredResults.h"
#include "optimisation/stream/OptimizareStream.h"
#include "platform/dataset/MemDataSet.h"
#include "support/CutTreeBuilder.h"

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

QByteArray Inregistrare(const QString& cod, int nrOpti)
{
    TGeamOpti g;
    g.Cod = cod;
    g.NrOpti = nrOpti;
    TDeOptimizat geam;
    geam.NumeCom = cod;
    g.Opti.push_back(Folosit(3210, 2250, NodCuGeam(0, 0, geam, TDirTaiere::dtORIZ, nullptr, nullptr)));
    QByteArray b;
    WriteOptimizare(b, g);
    return b;
}

void BazaVeche(TOptiGeamBaza& baza)
{
    baza.ListaGeamuri.resize(3);
    baza.ListaGeamuri[0].Cod = "VECHI";
}

QStringList Coduri(const TOptiGeamBaza& baza)
{
    QStringList r;
    for (const TGeamOpti& g : baza.ListaGeamuri)
        r << g.Cod;
    return r;
}

TEST(StoredResults, ListWithAnEmptyRecordInTheMiddle)
{
    TOptiGeamBaza baza;
    BazaVeche(baza);
    EXPECT_FALSE(IncarcaListaOptimizari(baza, {Inregistrare("F4", 1), QByteArray(), Inregistrare("F6", 3)}));
    EXPECT_EQ(Coduri(baza), (QStringList {"F4", "F6"}));
    EXPECT_EQ(baza.ListaGeamuri[1].NrOpti, 3);
    ASSERT_EQ(baza.ListaGeamuri[1].ListaInit.size(), 1u);
    EXPECT_EQ(baza.ListaGeamuri[1].ListaInit[0].NumeCom, QString("F6"));

    EXPECT_TRUE(IncarcaListaOptimizari(baza, {Inregistrare("F8", 1), Inregistrare("F10", 3)}));
    EXPECT_EQ(Coduri(baza), (QStringList {"F8", "F10"}));
    EXPECT_TRUE(IncarcaListaOptimizari(baza, {}));
    EXPECT_TRUE(baza.ListaGeamuri.empty());
}

TEST(StoredResults, DamagedRecordInAListLeavesNoHalfReadGlassType)
{
    TOptiGeamBaza baza;
    BazaVeche(baza);
    const QByteArray bun = Inregistrare("F4", 1);
    EXPECT_THROW(IncarcaListaOptimizari(baza, {bun, bun.left(bun.size() - 3)}), EOptimizareDeteriorata);
    EXPECT_TRUE(baza.ListaGeamuri.empty());
}

TEST(StoredResults, RowOfTheOptimisationsTable)
{
    TMemDataSet tabel;
    tabel.FieldDefs().Add("NrOpti", ftInteger);
    tabel.FieldDefs().Add("Opti", ftBlob);
    tabel.CreateDataSet();
    for (const auto& [nr, inregistrare] : {std::pair {1, Inregistrare("F4", 1)}, std::pair {2, QByteArray()},
             std::pair {3, QByteArray("\x0d\0\0\0Optimizare 10", 17)}}) {
        tabel.Append();
        tabel.FieldByName("NrOpti").SetAsInteger(nr);
        if (!inregistrare.isEmpty())
            tabel.FieldByName("Opti").SetAsBytes(inregistrare);
        tabel.Post();
    }

    TOptiGeamBaza baza;
    BazaVeche(baza);
    tabel.First();
    IncarcaOptimizareaDinTabel(baza, tabel);
    EXPECT_EQ(Coduri(baza), (QStringList {"F4"}));

    tabel.Next();
    IncarcaOptimizareaDinTabel(baza, tabel);
    EXPECT_TRUE(baza.ListaGeamuri.empty());

    BazaVeche(baza);
    tabel.Next();
    try {
        IncarcaOptimizareaDinTabel(baza, tabel);
        ADD_FAILURE() << "no exception";
    } catch (const EOptimizareDeteriorata& e) {
        EXPECT_EQ(e.Message(), QString("Versiune de optimizare neconoscuta!"));
    }
    EXPECT_TRUE(baza.ListaGeamuri.empty());
}

} // namespace
} // namespace vitralo::testing

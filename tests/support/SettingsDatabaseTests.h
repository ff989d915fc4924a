#pragma once
// Test bodies of the currency order, shared by the sqlite, pg and mariadb
// test programs of the area "settings".

#include "ConsumptionTestSupport.h"
#include "DatabaseFixture.h"
#include "datamodel/settings/OrdineValuta.h"
#include "platform/sqldataset/SqlQuery.h"

namespace vitralo::testing {

class OrdineValutaTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        CreateSchema(Conn());
        FValuta.SetConnection(&Conn());
        FValuta.SetSQL(QStringLiteral("SELECT * FROM Valuta"));
        FValuta.KeyFields = QStringLiteral("Denumire");
    }
    // The query lets go of the connection before it is freed.
    void TearDown() override
    {
        FValuta.SetConnection(nullptr);
        DatabaseTest::TearDown();
    }
    void Valute(const std::vector<std::pair<const char*, QVariant>>& randuri)
    {
        for (const auto& [denumire, ordine] : randuri)
            Conn().ExecSQL(QStringLiteral("INSERT INTO Valuta (Denumire, Valoare, Ordine) VALUES (?, 1, ?)"),
                {QString::fromLatin1(denumire), ordine});
        FValuta.Open();
        FValuta.SetIndexFieldNames(QStringLiteral("Ordine"));
    }
    // The currencies in the order shown, then as the server orders them.
    QString Afisate()
    {
        QStringList nume;
        for (int rand = 0; rand < FValuta.RecordCount(); ++rand)
            nume << FValuta.RecordValue(rand, FValuta.FieldByName("Denumire").Index()).toString();
        return nume.join(',');
    }
    QString PeServer()
    {
        return QueryRows(Conn(), QStringLiteral("SELECT Denumire FROM Valuta ORDER BY Ordine, Denumire")).join(',');
    }
    QString Curenta() const { return FValuta.FieldByName("Denumire").AsString(); }

    TSqlQuery FValuta;
};

TEST_P(OrdineValutaTest, MovesSwapNeighboursAndStopAtTheEnds)
{
    Valute({{"RON", 1}, {"EUR", 2}, {"USD", 3}});
    FValuta.First();
    MutaValuta(FValuta, TMutareValuta::Sus);
    EXPECT_EQ(PeServer(), "RON,EUR,USD");
    MutaValuta(FValuta, TMutareValuta::Jos);
    EXPECT_EQ(Afisate(), "EUR,RON,USD");
    EXPECT_EQ(PeServer(), "EUR,RON,USD");
    EXPECT_EQ(Curenta(), "RON");

    FValuta.Last();
    MutaValuta(FValuta, TMutareValuta::Jos);
    EXPECT_EQ(PeServer(), "EUR,RON,USD");
    MutaValuta(FValuta, TMutareValuta::Sus);
    EXPECT_EQ(Afisate(), "EUR,USD,RON");
    EXPECT_EQ(PeServer(), "EUR,USD,RON");
    EXPECT_EQ(Curenta(), "USD");
}

TEST_P(OrdineValutaTest, MissingOrRepeatedOrdersAreNumberedFirst)
{
    Valute({{"RON", QVariant()}, {"EUR", 5}, {"USD", 5}});
    FValuta.Last();
    const QString ultima = Curenta();
    MutaValuta(FValuta, TMutareValuta::Sus);
    EXPECT_EQ(Curenta(), ultima);
    EXPECT_EQ(FValuta.RecNo(), 2);
    EXPECT_EQ(QueryRows(Conn(), "SELECT Ordine FROM Valuta ORDER BY Ordine").join(','), "1,2,3");
    EXPECT_EQ(PeServer(), Afisate());
}

TEST_P(OrdineValutaTest, AFailedSwapLeavesBothRowsAsTheyWere)
{
    Valute({{"RON", 1}, {"EUR", 2}, {"USD", 3}});
    FValuta.Locate("Denumire", "EUR");
    // Gone behind the query's back: the second write of the swap finds no row.
    Conn().ExecSQL(QStringLiteral("DELETE FROM Valuta WHERE Denumire = 'EUR'"));
    EXPECT_ANY_THROW(MutaValuta(FValuta, TMutareValuta::Jos));
    EXPECT_EQ(QueryRows(Conn(), "SELECT Denumire, Ordine FROM Valuta ORDER BY Ordine").join(','), "RON|1,USD|3");
    EXPECT_EQ(Afisate(), "RON,USD");
}

} // namespace vitralo::testing

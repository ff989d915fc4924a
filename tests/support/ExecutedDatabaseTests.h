#pragma once
// Test bodies of the executed-orders tab's database work, shared by the
// sqlite, pg and mariadb test programs of the area "executed".

#include "SchemaFixture.h"
#include "SecondWorkstation.h"
#include "datamodel/executed/ExecutedOrders.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QDate>

#include <stdexcept>

namespace vitralo::testing {

class ExecutedTest : public SchemaTest {
protected:
    void ExecutedOrder(qint64 id, const char* fisier, const QDate& incepere)
    {
        Conn().ExecSQL(QStringLiteral("INSERT INTO ComExec (ID, Fisier, CodIntern, DataCreare, DataLivrare, "
                                      "DataIncepere, CodUnicOferta) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {id, QString::fromUtf8(fisier), QStringLiteral("CI") + QString::number(id), QDate(2024, 1, 2),
                QDate(2024, 2, 3), incepere, 40 + id});
    }
    void ExecutedPane(qint64 order, const char* descriere)
    {
        Conn().ExecSQL(QStringLiteral("INSERT INTO DimExec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, "
                                      "Taiat1, CodUnicElement_Fereastra) VALUES (?, ?, ?, 1000, 500, 2, 'G4', 2, 7)"),
            {order, QStringLiteral("F") + QString::number(order), QString::fromUtf8(descriere)});
    }
    int Count(const QString& sql, const QVariantList& params = {}) { return Conn().ExecScalar(sql, params).toInt(); }
};

TEST_P(ExecutedTest, EarliestDateOfAnEmptyTableIsNone)
{
    EXPECT_FALSE(DataMinima(Conn(), QStringLiteral("Optimizari"), QStringLiteral("Data")));
    ExecutedOrder(5, "A", QDate(2023, 3, 17));
    ExecutedOrder(6, "B", QDate(2024, 5, 1));
    const auto minim = DataMinima(Conn(), QStringLiteral("ComExec"), QStringLiteral("DataIncepere"));
    ASSERT_TRUE(minim);
    EXPECT_EQ(*minim, QDate(2023, 3, 17));
}

TEST_P(ExecutedTest, MovedBackOrdersTakeTheirPanesAndHeaderOnce)
{
    ExecutedOrder(5, "A", QDate(2024, 5, 1));
    ExecutedOrder(6, "B", QDate(2024, 5, 2));
    ExecutedOrder(7, "C", QDate(2024, 5, 3));
    ExecutedPane(5, "1");
    ExecutedPane(5, "2");
    ExecutedPane(6, "1");
    ExecutedPane(7, "1");
    // Order 6 was cut in part: its header is still in work.
    Conn().ExecSQL(QStringLiteral("INSERT INTO ComNeexec (ID, Fisier) VALUES (6, 'B')"));

    MutaComenzileInapoiInLucru(Conn(), {5, 6});

    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = 5")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = 6")), 1);
    EXPECT_EQ(Conn().ExecScalar(QStringLiteral("SELECT CodIntern FROM ComNeexec WHERE ID = 5")).toString(), "CI5");
    EXPECT_EQ(Conn().ExecScalar(QStringLiteral("SELECT DataLivrare FROM ComNeexec WHERE ID = 5")).toDate(),
        QDate(2024, 2, 3));
    EXPECT_EQ(Conn().ExecScalar(QStringLiteral("SELECT Fisier FROM ComNeexec WHERE ID = 6")).toString(), "B");

    // A new order after the move back gets a key of its own.
    Conn().ExecSQL(QStringLiteral("INSERT INTO ComNeexec (Fisier) VALUES ('Nou')"));
    EXPECT_GT(Conn().ExecScalar(QStringLiteral("SELECT ID FROM ComNeexec WHERE Fisier = 'Nou'")).toLongLong(), 6);
}

TEST_P(ExecutedTest, AFailedMoveBackChangesNothing)
{
    ExecutedOrder(5, "A", QDate(2024, 5, 1));
    ExecutedPane(5, "1");
    ExecutedOrder(8, "B", QDate(2024, 5, 1));
    ExecutedPane(8, "1");
    // The second order's header fails to leave the executed orders, after the
    // first order has moved completely.
    int deletes = 0;
    Conn().Monitor = [&deletes](const QString& sql) {
        if (sql.startsWith(QStringLiteral("DELETE FROM ComExec")) && ++deletes == 2)
            throw std::runtime_error("injected failure");
    };
    EXPECT_ANY_THROW(MutaComenzileInapoiInLucru(Conn(), {5, 8}));
    Conn().Monitor = nullptr;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimNeexec")), 0);
}

// Two workstations move the same executed order back to work at once: the
// second starts while the first holds its transaction open, the panes and
// the header already copied. The panes come back once, to be cut once, and
// the second, finding the order moved, moves nothing and ends without a word.
TEST_P(ExecutedTest, AnOrderMovedBackByTwoWorkstationsAtOnceComesBackOnce)
{
    ExecutedOrder(9001, "A", QDate(2024, 5, 1));
    for (const char* descriere : {"1", "2", "3"})
        ExecutedPane(9001, descriere);
    std::unique_ptr<TSecondWorkstation> second;
    Conn().Monitor = [&](const QString& sql) {
        if (second || !sql.startsWith(QStringLiteral("DELETE FROM ComExec")))
            return;
        second = std::make_unique<TSecondWorkstation>(
            Db(), [](TSqlConnection& connection) { MutaComenzileInapoiInLucru(connection, {9001}); });
        second->WaitUntilItWaits();
    };
    MutaComenzileInapoiInLucru(Conn(), {9001});
    Conn().Monitor = nullptr;
    ASSERT_TRUE(second);
    EXPECT_NO_THROW(second->Finish());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = 9001")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec WHERE ID = 9001")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec")), 0);
}

} // namespace vitralo::testing

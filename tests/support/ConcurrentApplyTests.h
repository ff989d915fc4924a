#pragma once
// Two workstations applying their plans to the stock of one database at the
// same time, shared by the sqlite, pg and mariadb test programs of the area
// "optimisation". The second applies while the first is inside its
// transaction: it must wait for the first to finish and then see what the
// first changed, or give up with a clear message once its wait is over. And a
// second workstation's stock editor, opened before the first applied its plan.

#include "PostOutcome.h"
#include "SchemaFixture.h"
#include "SecondWorkstation.h"
#include "datamodel/optimisation/AplicareOptimizare.h"
#include "datamodel/optimisation/StocOptimizare.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/sql/SqlTurn.h"

#include <QDate>
#include <QSqlQuery>

#include <memory>

namespace vitralo::testing {

class ConcurrentApplyTest : public SchemaTest {
protected:
    qint64 Stoc(const QString& cod, int x, int y, int nrBuc, const char* coala, int codRest = 0)
    {
        Conn().ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala, Exclus, CodRest, "
                                      "VechimeRest) VALUES (?, ?, ?, ?, ?, ?, '', ?, 0)"),
            {cod, QStringLiteral("Geam ") + cod, x, y, nrBuc, QString::fromLatin1(coala), codRest});
        return Conn().ExecScalar(QStringLiteral("SELECT MAX(ID) FROM StocGeam")).toLongLong();
    }
    static TPlanGeam Plan(const QString& cod, std::vector<TFoaieFolosita> foi)
    {
        TPlanGeam plan;
        plan.Cod = cod;
        plan.Denumire = QStringLiteral("Geam ") + cod;
        plan.Foi = std::move(foi);
        for (const TFoaieFolosita& foaie : plan.Foi)
            plan.ColiFolosite += foaie.Coala ? 1 : 0;
        return plan;
    }
    static TDateTime Acum() { return QDateToDateTime(QDate(2026, 12, 13)); }

    // The first workstation applies `first`; while it is inside its
    // transaction, a second one on its own connection applies `second`, and
    // the first goes on once the second waits for it. Returns the second's result.
    TAplicareOptimizare ApplyTogether(const TPlanGeam& first, const TPlanGeam& second)
    {
        TAplicareOptimizare result;
        std::unique_ptr<TSecondWorkstation> other;
        AplicaSiSalveazaOptimizarea(Conn(), {first}, true, 0, Acum(), [&](std::size_t, const TPlanSalvat&, TDateTime) {
            other = std::make_unique<TSecondWorkstation>(Db(), [&result, second](TSqlConnection& connection) {
                result = AplicaSiSalveazaOptimizarea(connection, {second}, true, 0, Acum(),
                    [](std::size_t, const TPlanSalvat&, TDateTime) { return QByteArray("second"); });
            });
            other->WaitUntilItWaits();
            return QByteArray("first");
        });
        if (!other) {
            ADD_FAILURE() << "the first saved no plan";
            return result;
        }
        other->Finish();
        return result;
    }
    int Val(const QString& sql, const QVariantList& params = {}) { return Conn().ExecScalar(sql, params).toInt(); }
};

TEST_P(ConcurrentApplyTest, NoOptimisationNumberTwiceWhenTheStockRowsDiffer)
{
    Stoc(QStringLiteral("G4"), 3000, 2000, 5, "X");
    Stoc(QStringLiteral("G6"), 3000, 2000, 5, "X");
    const TAplicareOptimizare second = ApplyTogether(Plan(QStringLiteral("G4"), {{true, 3000, 2000, 0, {}}}),
        Plan(QStringLiteral("G6"), {{true, 3000, 2000, 0, {}}}));
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(DISTINCT NrOpti) FROM Optimizari")), 2);
    EXPECT_EQ(second.NrUltimeiOpti, 2) << "the second continues from the first's number";
    EXPECT_EQ(Val(QStringLiteral("SELECT SUM(NrBuc) FROM StocGeam")), 8);
}

TEST_P(ConcurrentApplyTest, NoOffcutTakenTwiceOrCountedOnce)
{
    struct TCaz {
        int bucati; // pieces of the offcut in stock
        int raman; // left after both took one
        int mesaje; // offcuts the second found missing
    };
    for (const TCaz caz : {TCaz {3, 1, 0}, TCaz {1, 0, 1}}) {
        Conn().ExecSQL(QStringLiteral("DELETE FROM StocGeam"));
        Conn().ExecSQL(QStringLiteral("DELETE FROM Optimizari"));
        Stoc(QStringLiteral("G4"), 800, 600, caz.bucati, "", 1);
        const TPlanGeam plan = Plan(QStringLiteral("G4"), {{false, 800, 600, 1, {}}});
        const TAplicareOptimizare second = ApplyTogether(plan, plan);
        EXPECT_EQ(Val(QStringLiteral("SELECT COALESCE(SUM(NrBuc), 0) FROM StocGeam")), caz.raman) << caz.bucati;
        EXPECT_EQ(second.Mesaje.size(), caz.mesaje) << caz.bucati;
        EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(DISTINCT NrOpti) FROM Optimizari")), 2) << caz.bucati;
    }
}

// Both workstations optimise a glass no one optimised before and store the
// settings they were asked for: the first is inside its transaction, its row
// added, when the second stores.
TEST_P(ConcurrentApplyTest, NewGlassSettingsStoredByTwoWorkstationsAtOnce)
{
    TSetariGeamDeSalvat geam {QStringLiteral("G9"), QStringLiteral("Float 9"), {}};
    std::unique_ptr<TSecondWorkstation> other;
    {
        const TSqlTurn turn(Conn(), QStringLiteral("SetariOptiGeam"));
        TSqlTransaction transaction(Conn());
        Conn().ExecSQL(QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, LatMinTaiere) VALUES (?, ?, 10)"),
            {geam.Cod, geam.Denumire});
        geam.Setari.LatMinTaiere = 20;
        other = std::make_unique<TSecondWorkstation>(
            Db(), [geam](TSqlConnection& connection) { SalveazaSetariGeamuri(connection, {geam}); });
        other->WaitUntilItWaits();
        transaction.Commit();
    }
    EXPECT_NO_THROW(other->Finish());
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM SetariOptiGeam WHERE Cod = 'G9'")), 1);
    EXPECT_EQ(Val(QStringLiteral("SELECT LatMinTaiere FROM SetariOptiGeam WHERE Cod = 'G9'")), 20)
        << "the later one's settings";
}

// The first holds its turn and its transaction longer than the second waits:
// the second gives up with the message and changes nothing.
TEST_P(ConcurrentApplyTest, ASecondThatWaitsTooLongGivesUpWithTheMessageAndChangesNothing)
{
    Stoc(QStringLiteral("G4"), 3000, 2000, 5, "X");
    Stoc(QStringLiteral("G6"), 3000, 2000, 5, "X");
    const TSqlTurn turn(Conn(), QStringLiteral("Optimizari"));
    TSqlTransaction transaction(Conn());
    Conn().ExecSQL(QStringLiteral("UPDATE StocGeam SET NrBuc = 4 WHERE Cod = 'G4'"));

    std::unique_ptr<TSqlConnection> other = Db().NewConnection();
    other->LockWaitMs = 200;
    other->TurnWaitMs = 1000;
    other->Connect();
    try {
        AplicaSiSalveazaOptimizarea(*other, {Plan(QStringLiteral("G6"), {{true, 3000, 2000, 0, {}}})}, true, 0, Acum(),
            [](std::size_t, const TPlanSalvat&, TDateTime) { return QByteArray("second"); });
        ADD_FAILURE() << "applied while the first held its turn";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), MesajRandOcupat);
    }
    transaction.Commit();
    EXPECT_EQ(Val(QStringLiteral("SELECT NrBuc FROM StocGeam WHERE Cod = 'G6'")), 5);
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM Optimizari")), 0);
    EXPECT_EQ(other->ExecScalar(QStringLiteral("SELECT NrBuc FROM StocGeam WHERE Cod = 'G4'")).toInt(), 4)
        << "the second's connection works on";
}

// The stock editor of the second workstation still shows the stock as it was
// before the first applied its plan: the count typed there over a sheet the
// plan took is refused with the message and the row shown as stored, so the
// sheet stays taken; typed again, it is stored. An offcut the plan used up
// leaves the editor once its stale count is refused.
TEST_P(ConcurrentApplyTest, AStockEditorOpenWhileAPlanIsAppliedKeepsWhatThePlanTook)
{
    const qint64 coala = Stoc(QStringLiteral("G4"), 3210, 2250, 10, "X");
    const qint64 rest = Stoc(QStringLiteral("G4"), 800, 600, 1, "", 1);
    std::unique_ptr<TSqlConnection> statiaB = Db().NewConnection();
    statiaB->Connect();
    TSqlQuery stoc(statiaB.get(), QStringLiteral("uqStocGeam"));
    stoc.SetSQL(QStringLiteral("SELECT * FROM StocGeam"));
    stoc.KeyFields = QStringLiteral("ID");
    stoc.Open();

    AplicaSiSalveazaOptimizarea(Conn(),
        {Plan(QStringLiteral("G4"), {{true, 3210, 2250, 0, {}}, {false, 800, 600, 1, {}}})}, true, 0, Acum(),
        [](std::size_t, const TPlanSalvat&, TDateTime) { return QByteArray("A"); });
    ASSERT_EQ(Val(QStringLiteral("SELECT NrBuc FROM StocGeam WHERE ID = ?"), {coala}), 9);
    ASSERT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM StocGeam WHERE ID = ?"), {rest}), 0);

    ASSERT_TRUE(stoc.Locate(QStringLiteral("ID"), coala));
    ASSERT_EQ(stoc.FieldByName(QStringLiteral("NrBuc")).AsInteger(), 10) << "what the editor showed";
    stoc.Edit();
    stoc.FieldByName(QStringLiteral("NrBuc")).SetAsInteger(11);
    EXPECT_EQ(PostSays(stoc), MesajRandModificat);
    EXPECT_EQ(Val(QStringLiteral("SELECT NrBuc FROM StocGeam WHERE ID = ?"), {coala}), 9);
    EXPECT_EQ(stoc.FieldByName(QStringLiteral("NrBuc")).AsInteger(), 9) << "read again";
    stoc.Edit();
    stoc.FieldByName(QStringLiteral("NrBuc")).SetAsInteger(10);
    EXPECT_EQ(PostSays(stoc), QString()) << "a sheet found in the shop is counted in";
    EXPECT_EQ(Val(QStringLiteral("SELECT NrBuc FROM StocGeam WHERE ID = ?"), {coala}), 10);

    ASSERT_TRUE(stoc.Locate(QStringLiteral("ID"), rest));
    stoc.Edit();
    stoc.FieldByName(QStringLiteral("NrBuc")).SetAsInteger(2);
    EXPECT_EQ(PostSays(stoc), MesajRandModificat);
    EXPECT_FALSE(stoc.Locate(QStringLiteral("ID"), rest)) << "the used offcut is gone from the editor";
    EXPECT_EQ(Val(QStringLiteral("SELECT COUNT(*) FROM StocGeam WHERE ID = ?"), {rest}), 0);
}

} // namespace vitralo::testing

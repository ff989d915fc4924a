#pragma once
// Test bodies of booking an optimisation into the orders, shared by the
// sqlite, pg and mariadb test programs of the area "booking".

#include "SchemaFixture.h"
#include "datamodel/booking/OptimisationBooking.h"
#include "datamodel/optimisation/AplicareOptimizare.h"
#include "platform/sqldataset/SqlConnection.h"
#include "shared/product/CodeTexts.h"

#include <QDate>
#include <QSqlQuery>

#include <functional>
#include <memory>
#include <stdexcept>

namespace vitralo::testing {

class BookingTest : public SchemaTest {
protected:
    qint64 Order(const char* fisier, int codUnicOferta = 0)
    {
        Conn().ExecSQL(QStringLiteral("INSERT INTO ComNeexec (Fisier, CodUnicOferta, DataCreare) VALUES (?, ?, ?)"),
            {QString::fromUtf8(fisier), codUnicOferta, QDate(1899, 12, 30)});
        return Conn()
            .ExecScalar(QStringLiteral("SELECT MAX(ID) FROM ComNeexec WHERE Fisier = ?"), {QString::fromUtf8(fisier)})
            .toLongLong();
    }
    // Layers as "code:toCut:cut", empty for none.
    void Pane(qint64 order, const char* fisier, const char* descriere, int nrBuc, const QStringList& layers)
    {
        QVariantList values {order, QString::fromUtf8(fisier), QString::fromUtf8(descriere), 1000, 500, nrBuc};
        for (int k = 0; k < 3; ++k) {
            const QStringList parts = layers.value(k).split(QLatin1Char(':'));
            values << (parts.value(0).isEmpty() ? QVariant(QString()) : QVariant(parts.value(0)))
                   << parts.value(1).toInt() << parts.value(2).toInt();
        }
        values << 7 << 2;
        Conn().ExecSQL(
            QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, "
                           "DeTaiat1, Taiat1, CodGeam2, DeTaiat2, Taiat2, CodGeam3, DeTaiat3, Taiat3, "
                           "CodUnicElement_Fereastra, NrUmplutura) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            values);
    }
    int Count(const QString& sql, const QVariantList& params = {}) { return Conn().ExecScalar(sql, params).toInt(); }
    static TDateTime Now() { return QDateToDateTime(QDate(2026, 12, 12)); }

    // "Aplica in Stoc" of one G4 plan (a full sheet 3000 x 2000 leaving one
    // offcut) over order A's single piece, with the booking step given.
    qint64 PregatesteAplicarea()
    {
        const qint64 a = Order("A");
        Pane(a, "A", "1", 1, {"G4:1:0"});
        Conn().ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala, Exclus, CodRest) "
                                      "VALUES ('G4', 'Float 4', 3000, 2000, 5, 'X', '', 0)"));
        return a;
    }
    void Aplica(const TRezervaComenzile& rezervare)
    {
        TPlanGeam plan;
        plan.Cod = QStringLiteral("G4");
        plan.Denumire = QStringLiteral("Float 4");
        plan.ColiFolosite = 1;
        plan.Foi = {{true, 3000, 2000, 0, {{1000, 900}}}};
        plan.Comenzi = QStringLiteral("A");
        AplicaSiSalveazaOptimizarea(
            Conn(), {plan}, true, 0, Now(),
            [](std::size_t, const TPlanSalvat&, TDateTime) { return QByteArray("plan"); }, rezervare);
    }
    // Sheets in stock, offcut rows, saved plans, pieces still to cut, executed orders.
    QString Stare()
    {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(Count(QStringLiteral("SELECT NrBuc FROM StocGeam WHERE Coala = 'X'")))
            .arg(Count(QStringLiteral("SELECT COUNT(*) FROM StocGeam WHERE COALESCE(Coala, '') = ''")))
            .arg(Count(QStringLiteral("SELECT COUNT(*) FROM Optimizari")))
            .arg(Count(QStringLiteral("SELECT COALESCE(SUM(DeTaiat1), 0) FROM DimNeexec")))
            .arg(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec")));
    }
};

TEST_P(BookingTest, TheStockThePlansAndTheOrdersChangeTogether)
{
    const qint64 a = PregatesteAplicarea();
    ASSERT_EQ(Stare(), QStringLiteral("5 0 0 1 0"));
    Aplica([&] { AplicaRezultatOptimizare(Conn(), {a}, {QStringLiteral("G4")}, Now()); });
    EXPECT_EQ(Stare(), QStringLiteral("4 1 1 0 1"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec WHERE IDCom = ?"), {a}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 0);
}

TEST_P(BookingTest, AFailureAfterTheStockChangedLeavesStockPlansAndOrdersAsTheyWere)
{
    const qint64 a = PregatesteAplicarea();
    const auto rezerva = [&] { AplicaRezultatOptimizare(Conn(), {a}, {QStringLiteral("G4")}, Now()); };
    struct Caz {
        const char* nume;
        std::function<void()> pregatire; // before the application starts
        TRezervaComenzile rezervare;
    };
    // The missing table comes last: nothing after it needs it.
    const Caz cazuri[] = {
        {"before the booking", [] {}, [] { throw std::runtime_error("Cadere inainte de rezervare"); }},
        {"inside the booking, after the counts changed", [&] { Conn().ExecSQL(QStringLiteral("DROP TABLE DimExec")); },
            rezerva},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        caz.pregatire();
        EXPECT_ANY_THROW(Aplica(caz.rezervare));
        EXPECT_EQ(Stare(), QStringLiteral("5 0 0 1 0"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT Taiat1 FROM DimNeexec")), 0);
    }
}

TEST_P(BookingTest, PiecesAreNumberedPerLineAcrossItsLayers)
{
    const qint64 a = Order("A", 55);
    Pane(a, "A", "1", 3, {"G4:3:0", "G6:1:2"});
    Pane(a, "A", "2", 1, {"G4:-2:0", ""}); // a negative count moves no number back
    Pane(a, "A", "3", 1, {"G4:1:0"});
    const std::vector<TPiesaDeOptimizat> piese = PieseDeOptimizat(Conn(), {a});
    QStringList got;
    for (const TPiesaDeOptimizat& p : piese)
        got << QStringLiteral("%1%2%3").arg(p.NrCrt).arg(p.Fata, p.CodGeam);
    EXPECT_EQ(got, (QStringList {"1AG4", "2AG4", "3AG4", "1BG6", "4AG4"}));
    EXPECT_EQ(piese.front().CodBare, PaneCodeText(55, 7, 2));
    EXPECT_EQ(piese[1].CodBare, PaneCodeText(55, 8, 2));
}

// Lines of two orders entered in turn: each piece carries its own order's
// offer code, the pieces come by order file whatever the order of entry.
TEST_P(BookingTest, PiecesOfSeveralOrdersCarryTheirOwnOrdersCodes)
{
    const qint64 b = Order("B", 66);
    const qint64 a = Order("A", 55);
    const qint64 c = Order("C");
    Conn().ExecSQL(QStringLiteral("UPDATE ComNeexec SET CodUnicOferta = NULL WHERE ID = ?"), {c});
    Pane(b, "B", "1", 1, {"G4:1:0"});
    Pane(a, "A", "1", 1, {"G4:1:0"});
    Pane(c, "C", "1", 1, {"G4:1:0"});
    Pane(b, "B", "2", 1, {"G6:1:0"});
    Pane(a, "A", "2", 1, {"G6:1:0"});
    QStringList got;
    for (const TPiesaDeOptimizat& p : PieseDeOptimizat(Conn(), {a, b, c}))
        got << p.Fisier + p.Descriere + QLatin1Char(' ') + p.CodBare;
    EXPECT_EQ(got,
        (QStringList {"A1 " + PaneCodeText(55, 7, 2), "A2 " + PaneCodeText(55, 7, 2), "B1 " + PaneCodeText(66, 7, 2),
            "B2 " + PaneCodeText(66, 7, 2), "C1 " + PaneCodeText(0, 7, 2)}));
}

TEST_P(BookingTest, OneCodeBookedKeepsTheLineBothMoveItAndItsOrderOnce)
{
    const qint64 a = Order("A");
    const qint64 empty = Order("Gol");
    Pane(a, "A", "1", 3, {"G4:3:0", "G6:1:2"});
    Pane(a, "A", "2", 2, {"G4:2:0"});

    AplicaRezultatOptimizare(Conn(), {a}, {QStringLiteral("G4")}, Now());
    EXPECT_EQ(Count(QStringLiteral("SELECT Taiat1 FROM DimNeexec WHERE Descriere = '1'")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT DeTaiat1 FROM DimNeexec WHERE Descriere = '1'")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec WHERE Descriere = '2'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec WHERE ID = ?"), {a}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec WHERE ID = ?"), {empty}), 1)
        << "an order this booking did not touch stays, though it has no panes";

    AplicaRezultatOptimizare(Conn(), {a}, {QStringLiteral("G6")}, Now());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimNeexec")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Taiat2 FROM DimExec WHERE Descriere = '1'")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec WHERE ID = ?"), {a}), 1) << "copied once";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec WHERE ID = ?"), {a}), 0) << "its last panes moved";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 1);
    const QDate creare = Conn().ExecScalar(QStringLiteral("SELECT DataCreare FROM ComExec WHERE ID = ?"), {a}).toDate();
    EXPECT_EQ(creare, QDate(2026, 12, 12)) << "a creation date before 2000 becomes the start date";
}

// Orders without panes that the booking did not touch stay in work: ticked
// but empty, or just created here or on another workstation, whose panes are
// about to be typed. Only the order whose last pane moved leaves.
TEST_P(BookingTest, OnlyOrdersWhosePanesMovedLeaveTheWork)
{
    const qint64 a = Order("A");
    Pane(a, "A", "1", 1, {"G4:1:0"});
    const qint64 b = Order("B"); // keeps a pane of another glass
    Pane(b, "B", "1", 1, {"G6:1:0"});
    const qint64 bifataGoala = Order("Bifata goala");
    QList<qint64> neatinse;
    for (int i = 0; i < 9; ++i)
        neatinse << Order(QStringLiteral("Noua %1").arg(i).toUtf8().constData());
    // The second workstation of the same database creates its order now.
    std::unique_ptr<TSqlConnection> statia2 = Db().NewConnection();
    statia2->Connect();
    statia2->ExecSQL(QStringLiteral("INSERT INTO ComNeexec (Fisier, DataCreare) VALUES (?, ?)"),
        {QStringLiteral("Statia 2"), QDate(2026, 12, 12)});

    AplicaRezultatOptimizare(Conn(), {a, b, bifataGoala}, {QStringLiteral("G4")}, Now());

    QStringList ramase;
    QSqlQuery query = Conn().Execute(QStringLiteral("SELECT Fisier FROM ComNeexec ORDER BY ID"));
    while (query.next())
        ramase << query.value(0).toString();
    QStringList asteptate {"B", "Bifata goala"};
    for (int i = 0; i < 9; ++i)
        asteptate << QStringLiteral("Noua %1").arg(i);
    asteptate << QStringLiteral("Statia 2");
    EXPECT_EQ(ramase.join(QStringLiteral(", ")).toStdString(), asteptate.join(QStringLiteral(", ")).toStdString());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec WHERE ID = ?"), {a}), 1);
}

TEST_P(BookingTest, AFailureLeavesEveryCountAsItWas)
{
    const qint64 a = Order("A");
    Pane(a, "A", "1", 1, {"G4:1:0"});
    // The executed panes cannot be written: the failure comes after the counts
    // and the header were changed inside the transaction.
    Conn().ExecSQL(QStringLiteral("DROP TABLE DimExec"));
    EXPECT_ANY_THROW(AplicaRezultatOptimizare(Conn(), {a}, {QStringLiteral("G4")}, Now()));
    EXPECT_EQ(Count(QStringLiteral("SELECT Taiat1 FROM DimNeexec")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT DeTaiat1 FROM DimNeexec")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 1);
}

} // namespace vitralo::testing

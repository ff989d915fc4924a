#pragma once
// Test bodies of booking an optimisation into the orders, shared by the
// sqlite, pg and mariadb test programs of the area "booking".

#include "SchemaFixture.h"
#include "SecondWorkstation.h"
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
    // The orders' pane lines as an optimisation is given them now.
    std::vector<TLinieDeOptimizat> Cerute(const QList<qint64>& comenzi)
    {
        return CerereaDeOptimizare(Conn(), comenzi).Linii;
    }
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
    void Aplica(const TRezervaComenzile& rezervare) { Aplica(Conn(), rezervare); }
    static void Aplica(TSqlConnection& conexiune, const TRezervaComenzile& rezervare)
    {
        TPlanGeam plan;
        plan.Cod = QStringLiteral("G4");
        plan.Denumire = QStringLiteral("Float 4");
        plan.ColiFolosite = 1;
        plan.Foi = {{true, 3000, 2000, 0, {{1000, 900}}}};
        plan.Comenzi = QStringLiteral("A");
        AplicaSiSalveazaOptimizarea(
            conexiune, {plan}, true, 0, Now(),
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
    Aplica([&] { AplicaRezultatOptimizare(Conn(), Cerute({a}), {QStringLiteral("G4")}, Now()); });
    EXPECT_EQ(Stare(), QStringLiteral("4 1 1 0 1"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec WHERE IDCom = ?"), {a}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 0);
}

TEST_P(BookingTest, AFailureAfterTheStockChangedLeavesStockPlansAndOrdersAsTheyWere)
{
    const qint64 a = PregatesteAplicarea();
    const auto rezerva = [&] { AplicaRezultatOptimizare(Conn(), Cerute({a}), {QStringLiteral("G4")}, Now()); };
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
    const std::vector<TPiesaDeOptimizat> piese = CerereaDeOptimizare(Conn(), {a}).Piese;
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
    for (const TPiesaDeOptimizat& p : CerereaDeOptimizare(Conn(), {a, b, c}).Piese)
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

    AplicaRezultatOptimizare(Conn(), Cerute({a}), {QStringLiteral("G4")}, Now());
    EXPECT_EQ(Count(QStringLiteral("SELECT Taiat1 FROM DimNeexec WHERE Descriere = '1'")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT DeTaiat1 FROM DimNeexec WHERE Descriere = '1'")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec WHERE Descriere = '2'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec WHERE ID = ?"), {a}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec WHERE ID = ?"), {empty}), 1)
        << "an order this booking did not touch stays, though it has no panes";

    AplicaRezultatOptimizare(Conn(), Cerute({a}), {QStringLiteral("G6")}, Now());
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

    AplicaRezultatOptimizare(Conn(), Cerute({a, b, bifataGoala}), {QStringLiteral("G4")}, Now());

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
    EXPECT_ANY_THROW(AplicaRezultatOptimizare(Conn(), Cerute({a}), {QStringLiteral("G4")}, Now()));
    EXPECT_EQ(Count(QStringLiteral("SELECT Taiat1 FROM DimNeexec")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT DeTaiat1 FROM DimNeexec")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 1);
}

// While the optimisation window is open another workstation adds a pane to
// the order and raises a count: neither was given to the optimisation, so
// both stay to cut.
TEST_P(BookingTest, APaneAddedAndACountRaisedMeanwhileStayToCut)
{
    const qint64 a = Order("41 Ionescu");
    Pane(a, "41 Ionescu", "F1", 2, {"G4:2:0"});
    Pane(a, "41 Ionescu", "F2", 1, {"G4:1:0"});
    const TCerereOptimizare cerere = CerereaDeOptimizare(Conn(), {a});
    ASSERT_EQ(cerere.Piese.size(), 3u);

    std::unique_ptr<TSqlConnection> statia2 = Db().NewConnection();
    statia2->Connect();
    statia2->ExecSQL(QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, "
                                    "DeTaiat1, Taiat1) VALUES (?, '41 Ionescu', 'F9', 700, 400, 3, 'G4', 3, 0)"),
        {a});
    statia2->ExecSQL(QStringLiteral("UPDATE DimNeexec SET NrBuc = 4, DeTaiat1 = 4 WHERE Descriere = 'F2'"));

    AplicaRezultatOptimizare(Conn(), cerere.Linii, {QStringLiteral("G4")}, Now());

    QStringList inLucru;
    QSqlQuery query =
        Conn().Execute(QStringLiteral("SELECT Descriere, NrBuc, Taiat1, DeTaiat1 FROM DimNeexec ORDER BY Descriere"));
    while (query.next())
        inLucru << QStringLiteral("%1 %2 taiat %3 de taiat %4")
                       .arg(query.value(0).toString())
                       .arg(query.value(1).toInt())
                       .arg(query.value(2).toInt())
                       .arg(query.value(3).toInt());
    EXPECT_EQ(inLucru.join(QStringLiteral("; ")).toStdString(), "F2 4 taiat 1 de taiat 3; F9 3 taiat 0 de taiat 3");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec WHERE Descriere = 'F1' AND Taiat1 = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec WHERE ID = ?"), {a}), 1) << "panes left to cut";
}

// Two workstations ticked the same order and opened the optimisation before
// either applied. The first books it; the second's plan no longer fits the
// orders and stores nothing, whether it applies after the first or while
// the first still holds its transaction open.
TEST_P(BookingTest, TheSecondOfTwoWorkstationsWithTheSameOrderStoresNothingAndSaysWhy)
{
    for (const bool impreuna : {false, true}) {
        SCOPED_TRACE(impreuna ? "the second starts while the first holds its transaction" : "one after the other");
        for (const char* tabel : {"DimExec", "ComExec", "DimNeexec", "ComNeexec", "Optimizari", "StocGeam"})
            Conn().ExecSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabel));
        const qint64 a = PregatesteAplicarea();
        const std::vector<TLinieDeOptimizat> prima = Cerute({a}); // the first's window
        const std::vector<TLinieDeOptimizat> aDouaCerere = Cerute({a}); // the second's
        const auto rezervaADoua = [&aDouaCerere](TSqlConnection& conexiune) {
            Aplica(conexiune, [&] { AplicaRezultatOptimizare(conexiune, aDouaCerere, {QStringLiteral("G4")}, Now()); });
        };
        std::unique_ptr<TSecondWorkstation> aDoua;
        Aplica([&] {
            AplicaRezultatOptimizare(Conn(), prima, {QStringLiteral("G4")}, Now());
            if (impreuna) {
                aDoua = std::make_unique<TSecondWorkstation>(Db(), rezervaADoua);
                aDoua->WaitUntilItWaits();
            }
        });
        if (!impreuna)
            aDoua = std::make_unique<TSecondWorkstation>(Db(), rezervaADoua);
        try {
            aDoua->Finish();
            ADD_FAILURE() << "the second applied a plan for panes already booked";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), MesajComenziSchimbate);
        }
        EXPECT_EQ(Stare().toStdString(), "4 1 1 0 1") << "one sheet taken, one plan saved, the order booked";
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec WHERE IDCom = ?"), {a}), 1);
    }
}

// A line given pieces that another workstation deleted, or changed so that
// the plan no longer fits it, refuses the whole booking.
TEST_P(BookingTest, ALineChangedSoThatThePlanNoLongerFitsRefusesTheBooking)
{
    struct Caz {
        const char* nume;
        const char* schimbare; // run on another workstation meanwhile
    };
    const Caz cazuri[] = {
        {"booked", "UPDATE DimNeexec SET Taiat1 = 2, DeTaiat1 = 0 WHERE Descriere = 'F2'"},
        {"deleted", "DELETE FROM DimNeexec WHERE Descriere = 'F2'"},
        {"another glass", "UPDATE DimNeexec SET CodGeam1 = 'G6' WHERE Descriere = 'F2'"},
        {"fewer pieces than given", "UPDATE DimNeexec SET NrBuc = 1, DeTaiat1 = 1 WHERE Descriere = 'F2'"},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        Conn().ExecSQL(QStringLiteral("DELETE FROM DimNeexec"));
        Conn().ExecSQL(QStringLiteral("DELETE FROM ComNeexec"));
        const qint64 a = Order("A");
        Pane(a, "A", "F1", 1, {"G4:1:0"});
        Pane(a, "A", "F2", 2, {"G4:2:0"});
        const std::vector<TLinieDeOptimizat> cerute = Cerute({a});
        std::unique_ptr<TSqlConnection> statia2 = Db().NewConnection();
        statia2->Connect();
        statia2->ExecSQL(QString::fromLatin1(caz.schimbare));
        const int taiatInainte = Count(QStringLiteral("SELECT COALESCE(SUM(Taiat1), 0) FROM DimNeexec"));

        EXPECT_THROW(AplicaRezultatOptimizare(Conn(), cerute, {QStringLiteral("G4")}, Now()), EComenziSchimbate);
        EXPECT_EQ(Count(QStringLiteral("SELECT Taiat1 FROM DimNeexec WHERE Descriere = 'F1'")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COALESCE(SUM(Taiat1), 0) FROM DimNeexec")), taiatInainte);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimExec")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec")), 0);
    }
}

} // namespace vitralo::testing

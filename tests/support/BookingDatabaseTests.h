#pragma once
// Test bodies of booking an optimisation into the orders, shared by the
// sqlite, pg and mariadb test programs of the area "booking".

#include "SchemaFixture.h"
#include "datamodel/booking/OptimisationBooking.h"
#include "platform/sqldataset/SqlConnection.h"
#include "shared/product/CodeTexts.h"

#include <QDate>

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
};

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
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec WHERE ID = ?"), {empty}), 0)
        << "an order without panes leaves the work even when not ticked";

    AplicaRezultatOptimizare(Conn(), {a}, {QStringLiteral("G6")}, Now());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DimNeexec")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Taiat2 FROM DimExec WHERE Descriere = '1'")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComExec WHERE ID = ?"), {a}), 1) << "copied once";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")), 0);
    const QDate creare = Conn().ExecScalar(QStringLiteral("SELECT DataCreare FROM ComExec WHERE ID = ?"), {a}).toDate();
    EXPECT_EQ(creare, QDate(2026, 12, 12)) << "a creation date before 2000 becomes the start date";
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

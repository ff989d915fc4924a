/*
 * Builds the shop database for the benchmark by arithmetic on row indexes alone, so equal sizes
 * give equal rows. FillShop runs three steps inside one transaction: materials, orders in work,
 * executed orders with their optimisations. Most tables go through InsertRows, which asks a
 * callback for each row's values and sends them in multi-row statements. The tables agree with
 * each other because the steps derive codes and order ids from the same index formulas, so a
 * changed formula has to change wherever it is used.
 */
#include "ShopFixture.h"

#include "bench/common/StoredPlan.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace vitralo::bench {

namespace {

constexpr int Luni = 120; // January 2017 .. December 2026

// Spreads `total` items evenly over the months and returns the first day of item i's month: item
// 9500 of 19000 gives 9500 * 120 / 19000 = 60 months, January 2022. `total` must not be zero, and
// i below `total` keeps the result inside the range.
QDate Luna(int i, int total) { return QDate(2017, 1, 1).addMonths(static_cast<int>(qint64(i) * Luni / total)); }

// Runs multi-row INSERTs of `rows` rows made by `row`, `perStatement` to a statement.
void InsertRows(TSqlConnection& connection, const QString& head, const QString& placeholders, int rows,
    int perStatement, const std::function<void(int, QVariantList&)>& row)
{
    // The last statement takes what is left, and zero rows send nothing. Each statement binds
    // `perStatement` times the placeholders of a row, for example 200 * 12 = 2400 values for
    // DimNeexec, so a larger batch or more columns raise that number.
    for (int first = 0; first < rows; first += perStatement) {
        QStringList marks;
        QVariantList values;
        for (int i = first; i < std::min(rows, first + perStatement); ++i) {
            marks << placeholders;
            // The callback appends to one flat list shared by the whole statement, so it must add
            // exactly one value per question mark, in column order; one too few would shift all
            // later rows.
            row(i, values);
        }
        connection.ExecSQL(head + marks.join(QLatin1Char(',')), values);
    }
}

void FillMaterials(TSqlConnection& connection, const TShopSize& size)
{
    // With 1000 materials this gives 700 glasses, G0000 to G0699, and 300 spacers, D0000 to D0299.
    // The modulo operations below divide by both counts, so the sizes must leave at least one of
    // each.
    const int glasses = size.Umpluturi * 7 / 10;
    InsertRows(connection,
        QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Tip_Profil, UM, Consum, Pret, Grosime) VALUES "),
        QStringLiteral("(?,?,?,?,?,?,?)"), size.Umpluturi, 200, [glasses](int i, QVariantList& v) {
            // Thickness cycles through 4, 6, 8 and 10, in the name as in the last column. Spacer
            // codes start again at 0 because `glasses` is subtracted from the index.
            if (i < glasses)
                v << CodGeam(i) << QStringLiteral("Float %1 nr. %2").arg(4 + i % 4 * 2).arg(i) << "Geam"
                  << "mp"
                  << "S" << 20 + i % 30 << 4 + i % 4 * 2;
            else
                v << CodDistantier(i - glasses) << QStringLiteral("Distantier %1").arg(i) << "TipDist"
                  << "ml" << QString() << 3 << 10 + i % 4 * 2;
        });
    InsertRows(connection,
        QStringLiteral("INSERT INTO Termopane (Denumire, Pret, CodGeam1, CodGeam2, CodDist1) VALUES "),
        QStringLiteral("(?,?,?,?,?)"), size.Termopane, 200, [glasses, &size](int i, QVariantList& v) {
            // Row 5 is named "T0005 6-16-8": 4 + 5 % 4 * 2 = 6 and 4 + 5 % 3 * 2 = 8.
            v << QStringLiteral("T%1 %2-16-%3").arg(i, 4, 10, QLatin1Char('0')).arg(4 + i % 4 * 2).arg(4 + i % 3 * 2)
              << 100 + i % 50 << CodGeam(i % glasses) << CodGeam((i * 7 + 1) % glasses)
              << CodDistantier(i % (size.Umpluturi - glasses));
        });
    InsertRows(connection,
        QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, AruncaXsauY, AruncaXsiY, LatMinTaiere, "
                       "GrosimeDisc, Rotire, SlefuireLowE, DirPrimaTaietura, RefolosireResturi) VALUES "),
        QStringLiteral("(?,?,400,400,10,0,'X','',0,8)"), glasses, 200,
        [](int i, QVariantList& v) { v << CodGeam(i) << QStringLiteral("Float nr. %1").arg(i); });
    // Sheets and offcuts, most of them of the glasses in daily use.
    InsertRows(connection,
        QStringLiteral("INSERT INTO StocGeam (Cod, CodRest, X, Y, VechimeRest, Denumire, NrBuc, Coala, Exclus, XplusY, "
                       "XoriY) VALUES "),
        QStringLiteral("(?,?,?,?,?,?,?,?,'',?,?)"), size.LiniiStoc, 200, [glasses](int i, QVariantList& v) {
            // Even rows rotate over the glasses in daily use and odd rows over the whole range:
            // row 14 gives 7 % 6 = G0001, row 701 gives 701 % 700 = G0001 too.
            const int glass = i % 2 == 0 ? i / 2 % GeamuriDeLucru : i % glasses;
            // Every tenth row is a full sheet with 50 pieces and a null CodRest; the others are
            // single offcuts that carry their row index as CodRest. Multiples of ten are even, so
            // the sheets all belong to the glasses in daily use.
            const bool sheet = i % 10 == 0;
            // The multipliers scatter the offcut sizes without random numbers: row 101 gets 400 +
            // 3737 % 2000 = 2137 by 300 + 5353 % 1500 = 1153.
            const int x = sheet ? 3210 : 400 + i * 37 % 2000;
            const int y = sheet ? 2250 : 300 + i * 53 % 1500;
            v << CodGeam(glass) << (sheet ? QVariant() : QVariant(i)) << x << y << i % 200
              << QStringLiteral("Float nr. %1").arg(glass) << (sheet ? 50 : 1) << (sheet ? "X" : "") << x + y << x * y;
        });
}

void FillOrdersInWork(TSqlConnection& connection, const TShopSize& size)
{
    InsertRows(connection, QStringLiteral("INSERT INTO ComNeexec (ID, Fisier, Nume, DataCreare, DataLivrare) VALUES "),
        QStringLiteral("(?,?,?,?,?)"), size.ComenziInLucru, 200, [](int i, QVariantList& v) {
            const QDate day = QDate(2026, 11, 1).addDays(i % 40);
            v << i + 1 << ComandaInLucru(i + 1) << QStringLiteral("Client %1").arg(i % 311) << day << day.addDays(14);
        });
    // The first order is the big one; the others share the remaining lines.
    const int others = size.GeamuriInLucru - size.GeamuriComandaMare;
    // By default 18000 lines over 999 orders give 18 each, so orders 1 to 168 hold 2000 + 167 * 18
    // = 5006 lines, which the benchmark's step to 5,000 panes relies on. The outer max keeps the
    // divisor below above zero.
    const int perOrder = std::max(1, others / std::max(1, size.ComenziInLucru - 1));
    InsertRows(connection,
        QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, DeTaiat1, Taiat1, "
                       "CodGeam2, DeTaiat2, Taiat2, CodDist1, DenTermopan) VALUES "),
        QStringLiteral("(?,?,?,?,?,?,?,?,0,?,?,0,?,?)"), size.GeamuriInLucru, 200,
        [&size, perOrder](int i, QVariantList& v) {
            const int order = i < size.GeamuriComandaMare
                ? 1
                : std::min(size.ComenziInLucru, 2 + (i - size.GeamuriComandaMare) / perOrder);
            // The same number goes into NrBuc and both DeTaiat columns while the Taiat columns
            // start at 0: nothing of these orders is cut yet.
            const int pieces = 1 + i % 3;
            v << order << ComandaInLucru(order) << QStringLiteral("F%1").arg(i % 500) << 300 + i * 37 % 1800
              << 250 + i * 29 % 1400 << pieces << CodGeam(i % GeamuriDeLucru) << pieces
              << CodGeam((i + 1) % GeamuriDeLucru) << pieces << CodDistantier(i % 4)
              << QStringLiteral("4-16-4 nr. %1").arg(i % 20);
        });
}

void FillExecuted(TSqlConnection& connection, const TShopSize& size)
{
    InsertRows(connection,
        QStringLiteral("INSERT INTO ComExec (ID, Fisier, Nume, CodIntern, DataCreare, DataLivrare, DataIncepere, "
                       "DataTerminare) VALUES "),
        QStringLiteral("(?,?,?,?,?,?,?,?)"), size.ComenziExecutate, 200, [&size](int i, QVariantList& v) {
            // Executed ids start at 100000, clear of the ids of the orders in work, which start at
            // 1.
            const int id = 100000 + i;
            // At most 26 days are added to the first of a month, so the order stays in the month
            // that Luna chose.
            const QDate day = Luna(i, size.ComenziExecutate).addDays(i % 27);
            v << id << QStringLiteral("%1_Client %2").arg(id).arg(i % 311) << QStringLiteral("Client %1").arg(i % 311)
              << QStringLiteral("C%1").arg(id) << day << day.addDays(10) << day << day.addDays(3);
        });
    const int perOrder = std::max(1, size.GeamuriExecutate / std::max(1, size.ComenziExecutate));
    InsertRows(connection,
        QStringLiteral("INSERT INTO DimExec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, Taiat1, CodGeam2, "
                       "Taiat2, CodDist1, DenTermopan) VALUES "),
        QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?)"), size.GeamuriExecutate, 200,
        [&size, perOrder](int i, QVariantList& v) {
            const int order = std::min(size.ComenziExecutate - 1, i / perOrder);
            const int id = 100000 + order;
            const int pieces = 1 + i % 3;
            v << id << QStringLiteral("%1_Client %2").arg(id).arg(order % 311)
              << QStringLiteral("F%1").arg(i % perOrder) << 300 + i * 37 % 1800 << 250 + i * 29 % 1400 << pieces
              << CodGeam(i % 40) << pieces << CodGeam((i + 1) % 40) << pieces << CodDistantier(i % 4)
              << QStringLiteral("4-16-4 nr. %1").arg(i % 20);
        });
    for (int o = 0; o < size.Optimizari; ++o) {
        // Rotates over the same first 40 glasses that the executed pane lines use.
        const QString cod = CodGeam(o % 40);
        connection.ExecSQL(QStringLiteral("INSERT INTO Optimizari (NrOpti, Data, CodGeam, DenumireGeam, Comenzi, Opti) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
            {o + 1, Luna(o, size.Optimizari).addDays(o % 27), cod, QStringLiteral("Float ") + cod,
                QStringLiteral("%1_Client %2, %3_Client %4")
                    .arg(100000 + o % size.ComenziExecutate)
                    .arg(o % 311)
                    .arg(100001 + o % size.ComenziExecutate)
                    .arg((o + 1) % 311),
                StoredPlan(o + 1, cod, 4)});
    }
}

} // namespace

// Pads to four digits, so index 7 gives "G0007" and codes sort as their numbers up to 9999; longer
// numbers are not cut.
QString CodGeam(int index) { return QStringLiteral("G%1").arg(index, 4, 10, QLatin1Char('0')); }
QString CodDistantier(int index) { return QStringLiteral("D%1").arg(index, 4, 10, QLatin1Char('0')); }
QString ComandaInLucru(int id) { return QStringLiteral("%1_Client %2").arg(id).arg(id % 311); }

void FillShop(TSqlConnection& connection, const TShopSize& size)
{
    // Nothing is committed before all three steps are through. The benchmark takes any row in
    // ComExec as a sign that the database is filled, so a partial commit could pass for a whole
    // one.
    TSqlTransaction transaction(connection);
    FillMaterials(connection, size);
    FillOrdersInWork(connection, size);
    FillExecuted(connection, size);
    transaction.Commit();
}

} // namespace vitralo::bench

/*
 * Gathers rows into one flat list of values and writes them out as multi-row INSERT statements.
 * Adauga counts the rows and calls Trimite when a batch is full; Trimite runs the prepared
 * statement for a full batch, or a text made to measure for a shorter one, and then empties the
 * list. The caller has to call Trimite after the last row.
 */
#include "datamodel/sql/InserareInLoturi.h"

#include "datamodel/sql/BoundValues.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QSqlError>

#include <algorithm>
#include <utility>

namespace vitralo {

namespace {

constexpr int MaxValoriLegate = 250;

} // namespace

// With 12 columns, 250 / 12 gives 20 rows and 240 values. The inner max avoids a division by zero
// when there are no columns, the outer one keeps at least one row. Statement reads FTable and
// FColumns, so those must stay declared before FStatementLot.
TInserareInLoturi::TInserareInLoturi(TSqlConnection& connection, QString table, QStringList columns)
    : FConnection(connection),
      FTable(std::move(table)),
      FColumns(std::move(columns)),
      FRanduriPeLot(std::max<int>(1, MaxValoriLegate / std::max<int>(1, static_cast<int>(FColumns.size())))),
      FStatementLot(Statement(FRanduriPeLot))
{
    FValori.reserve(static_cast<qsizetype>(FRanduriPeLot) * FColumns.size());
}

QString TInserareInLoturi::Statement(int rows) const
{
    const QString row = QLatin1Char('(') + SemneParametri(FColumns.size()) + QLatin1Char(')');
    QStringList rowsText;
    rowsText.reserve(rows);
    for (int i = 0; i < rows; ++i)
        rowsText << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(FTable, FColumns.join(QStringLiteral(", ")), rowsText.join(QLatin1Char(',')));
}

void TInserareInLoturi::Adauga(const QVariantList& row)
{
    Q_ASSERT(row.size() == FColumns.size());
    FValori.append(row);
    if (++FRanduri == FRanduriPeLot)
        Trimite();
}

void TInserareInLoturi::TrimiteLotIntreg()
{
    if (!FConnection.Connected())
        throw ESqlError(QStringLiteral("Not connected"), {}, TSqlFailure::ConnectionLost);
    // Falls back to the statement's text when the driver gives no message.
    const auto eroare = [this] {
        const QSqlError error = FLot->lastError();
        const QString text = error.databaseText().trimmed();
        return ESqlError(text.isEmpty() ? FStatementLot : text, error.nativeErrorCode(), TSqlFailure::Other);
    };
    if (!FLot) {
        FLot.emplace(FConnection.Handle());
        FLot->setForwardOnly(true);
        if (!FLot->prepare(FStatementLot))
            throw eroare();
    }
    if (FConnection.Monitor)
        FConnection.Monitor(FStatementLot);
    // Values are bound by position, row after row, and Qt starts again at the first placeholder
    // after each exec.
    for (const QVariant& value : std::as_const(FValori))
        FLot->addBindValue(FConnection.BindableValue(value));
    if (!FLot->exec())
        throw eroare();
}

void TInserareInLoturi::Trimite()
{
    if (FRanduri == 0)
        return;
    if (FRanduri == FRanduriPeLot)
        TrimiteLotIntreg();
    else
        FConnection.ExecSQL(Statement(FRanduri), FValori);
    FValori.clear();
    FRanduri = 0;
}

} // namespace vitralo

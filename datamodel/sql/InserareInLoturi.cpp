#include "datamodel/sql/InserareInLoturi.h"

#include "datamodel/sql/BoundValues.h"
#include "platform/sqldataset/SqlConnection.h"

#include <algorithm>

namespace vitralo {

namespace {

constexpr int MaxValoriLegate = 999;

} // namespace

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

void TInserareInLoturi::Trimite()
{
    if (FRanduri == 0)
        return;
    const QVariantList valori = std::exchange(FValori, {});
    const int randuri = std::exchange(FRanduri, 0);
    FValori.reserve(static_cast<qsizetype>(FRanduriPeLot) * FColumns.size());
    FConnection.ExecSQL(randuri == FRanduriPeLot ? FStatementLot : Statement(randuri), valori);
}

} // namespace vitralo

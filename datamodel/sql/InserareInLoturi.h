#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vitralo {

class TSqlConnection;

// Rows for one table, sent many to a statement (INSERT ... VALUES (..),(..)),
// so that a large import pays for one statement per batch rather than per
// row and holds no more than one batch. The statement of a full batch is
// prepared once and run again for each batch: the drivers make a statement's
// preparation cost grow with the square of its bound values. The statements
// run on the caller's transaction; rows still waiting when the object goes
// are not sent.
class TInserareInLoturi {
public:
    // A batch holds at most 250 bound values, where preparing it once more
    // costs less than binding its values.
    TInserareInLoturi(TSqlConnection& connection, QString table, QStringList columns);

    // One row, one value per column in their order; sends a full batch.
    void Adauga(const QVariantList& row);
    // Sends the rows still waiting.
    void Trimite();

private:
    QString Statement(int rows) const;
    void TrimiteLotIntreg();

    TSqlConnection& FConnection;
    QString FTable;
    QStringList FColumns;
    int FRanduriPeLot;
    QString FStatementLot; // the statement of a full batch, made once
    std::optional<QSqlQuery> FLot; // that statement prepared, once the first full batch goes
    QVariantList FValori;
    int FRanduri = 0;
};

} // namespace vitralo

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitralo {

class TSqlConnection;

// Rows for one table, sent many to a statement (INSERT ... VALUES (..),(..)),
// so that a large import pays for one statement per batch rather than per
// row and holds no more than one batch. The statements run on the caller's
// transaction; rows still waiting when the object goes are not sent.
class TInserareInLoturi {
public:
    // The batch keeps under 999 bound values, the smallest limit of the servers.
    TInserareInLoturi(TSqlConnection& connection, QString table, QStringList columns);

    // One row, one value per column in their order; sends a full batch.
    void Adauga(const QVariantList& row);
    // Sends the rows still waiting.
    void Trimite();

private:
    QString Statement(int rows) const;

    TSqlConnection& FConnection;
    QString FTable;
    QStringList FColumns;
    int FRanduriPeLot;
    QString FStatementLot; // the statement of a full batch, made once
    QVariantList FValori;
    int FRanduri = 0;
};

} // namespace vitralo

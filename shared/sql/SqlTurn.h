#pragma once
// The connection's turn of a database by name, held for the life of the
// object: the work of two workstations that read the stock and then write it
// happens one after the other, never interleaved. Made before the
// TSqlTransaction it covers and gone after it, so the next workstation's
// reads see everything this one committed.

#include <QString>

namespace vitralo {

class TSqlConnection;
class TSqlDialect;

// The turn of the stock and of the orders' cut counts: applying a plan to the
// stock with its booking into the orders, and moving executed orders back.
inline const QString TurnOptimizari = QStringLiteral("Optimizari");

class TSqlTurn {
public:
    // Waits for the turn; raises when it cannot be had.
    TSqlTurn(TSqlConnection& connection, QString name);
    // Gives the turn back; a lost connection has given it back already.
    ~TSqlTurn();
    TSqlTurn(const TSqlTurn&) = delete;
    TSqlTurn& operator=(const TSqlTurn&) = delete;

private:
    TSqlConnection& FConnection;
    const TSqlDialect& FDialect;
    QString FName;
};

} // namespace vitralo

#include "shared/sql/SqlTurn.h"

#include "shared/sql/SqlDialect.h"

#include <exception>

namespace vitralo {

TSqlTurn::TSqlTurn(TSqlConnection& connection, QString name) : FConnection(connection), FName(std::move(name))
{
    SqlDialect(FConnection.ServerKind()).TakeTurn(FConnection, FName);
}

TSqlTurn::~TSqlTurn()
{
    try {
        SqlDialect(FConnection.ServerKind()).GiveBackTurn(FConnection, FName);
    } catch (const std::exception&) {
        // The server ends the turn with the session that held it.
    }
}

} // namespace vitralo

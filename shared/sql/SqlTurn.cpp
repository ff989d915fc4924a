#include "shared/sql/SqlTurn.h"

#include "shared/sql/SqlDialect.h"

#include <exception>

namespace vitralo {

TSqlTurn::TSqlTurn(TSqlConnection& connection, QString name)
    : FConnection(connection), FDialect(SqlDialect(connection.ServerKind())), FName(std::move(name))
{
    FDialect.TakeTurn(FConnection, FName);
}

TSqlTurn::~TSqlTurn()
{
    try {
        FDialect.GiveBackTurn(FConnection, FName);
    } catch (const std::exception&) {
        // The server ends the turn with the session that held it.
    }
}

} // namespace vitralo

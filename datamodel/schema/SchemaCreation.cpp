#include "datamodel/schema/SchemaCreation.h"

#include "datamodel/schema/TableBuilder.h"

namespace vitralo {

bool CreateMissingTables(TSqlConnection& connection, const std::function<bool(const QString&)>& tableExists)
{
    const bool newDatabase = !tableExists(QStringLiteral("ComNeexec"));
    for (const TTableDescription& table : DatabaseTables())
        if (!tableExists(table.Name))
            BuildTable(table, table.Name, connection.ProviderName, connection, tbkTableAndIndex);
    return newDatabase;
}

} // namespace vitralo

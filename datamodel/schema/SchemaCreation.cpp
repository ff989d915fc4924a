#include "datamodel/schema/SchemaCreation.h"

#include "datamodel/schema/TableBuilder.h"

namespace vitralo {

bool CreateMissingTables(TSqlConnection& connection, const std::function<bool(const QString&)>& tableExists,
    const std::function<TTableBuilder(const QString&)>& builderOf)
{
    const bool newDatabase = !tableExists(QStringLiteral("ComNeexec"));
    for (const TTableDescription& table : DatabaseTables())
        if (!tableExists(table.Name))
            builderOf(table.Name)(table.Name, connection.ServerKind(), connection, tbkTableAndIndex);
    return newDatabase;
}

bool CreateMissingTables(TSqlConnection& connection, const std::function<bool(const QString&)>& tableExists)
{
    return CreateMissingTables(connection, tableExists, [](const QString& name) -> TTableBuilder {
        return [name](const QString& table, TServerKind serverKind, TSqlConnection& c, int kind) {
            BuildTable(*FindTableDescription(name), table, serverKind, c, kind);
        };
    });
}

} // namespace vitralo

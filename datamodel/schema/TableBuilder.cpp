#include "datamodel/schema/TableBuilder.h"

#include "shared/sql/SqlColumnTypes.h"
#include "shared/sql/SqlDialect.h"
#include "shared/sql/SqlIndexes.h"

namespace vitralo {

QString CreateTableStatement(const TTableDescription& table, const QString& tableName, TServerKind serverKind)
{
    const TSqlDialect& dialect = SqlDialect(serverKind);
    const bool autoIncrementKey = table.KeyIsAutoIncrement();
    const bool lastHasComma = !table.Key.isEmpty() && !autoIncrementKey;
    QStringList lines = {QStringLiteral("CREATE TABLE ") + tableName, QStringLiteral("(")};
    for (size_t i = 0; i < table.Columns.size(); ++i) {
        const TColumnDescription& column = table.Columns[i];
        const QString type = column.FixedType.isEmpty()
            ? SqlColumnType(serverKind, column.Type, column.VariableLength, column.Size)
            : column.FixedType;
        const bool last = i + 1 == table.Columns.size();
        lines << column.Name + QLatin1Char(' ') + type + (last && !lastHasComma ? QString() : column.Separator);
    }
    const QString keyColumns = table.Key.join(QLatin1Char(','));
    if (autoIncrementKey) {
        if (!dialect.AutoIncrementIsKey())
            lines << QStringLiteral(", CONSTRAINT ") + tableName + QStringLiteral("_pkey PRIMARY KEY (") + keyColumns +
                    QLatin1Char(')');
    } else if (!table.Key.isEmpty()) {
        lines << (!dialect.NamesKeyConstraints()
                         ? QString()
                         : QStringLiteral("CONSTRAINT ") + tableName + QStringLiteral("_pkey ")) +
                QStringLiteral("PRIMARY KEY (") + keyColumns + QLatin1Char(')');
    }
    lines << QStringLiteral(")");
    return lines.join(QLatin1Char('\n'));
}

void BuildTable(const TTableDescription& table, const QString& tableName, TServerKind serverKind,
    TSqlConnection& connection, int kind)
{
    if (kind != tbkIndexOnly || table.AlwaysCreatesTable)
        connection.ExecSQL(CreateTableStatement(table, tableName, serverKind));
    if (kind != tbkTableOnly && !table.IndexColumn.isEmpty())
        CreateTableIndex(serverKind, connection, tableName, table.IndexColumn, table.IndexColumn, false);
}

} // namespace vitralo

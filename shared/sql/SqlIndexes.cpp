#include "shared/sql/SqlIndexes.h"

namespace vitralo {

void ListTableIndexes(TSqlConnection& connection, const QString& table, QStringList& indexes)
{
    indexes.clear();
    const QString bare = BareTableName(table);
    QString qualifier = TableQualifier(table);
    QSqlQuery query;
    if (connection.IsSQLite()) {
        query = connection.Execute(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE"),
            {bare});
    } else if (connection.IsPostgreSQL()) {
        if (qualifier.isEmpty())
            qualifier = connection.SchemaName();
        query = connection.Execute(
            QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = ? AND lower(tablename) = lower(?)"),
            {qualifier, bare});
    } else if (connection.IsMySQL()) {
        if (qualifier.isEmpty())
            qualifier = connection.Database;
        query = connection.Execute(
            QStringLiteral(
                "SELECT index_name FROM information_schema.statistics WHERE table_schema = ? "
                "AND lower(table_name) = lower(?) GROUP BY index_name ORDER BY MIN(seq_in_index), index_name"),
            {qualifier, bare});
    } else {
        return;
    }
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (!indexes.contains(name, Qt::CaseInsensitive))
            indexes << name;
    }
}

QString StoredIndexName(const QString& serverKind, const QString& table, const QString& index)
{
    if (serverKind == QLatin1String("MySQL"))
        return index;
    return BareTableName(table) + QLatin1Char('_') + index;
}

bool TableIndexExists(
    TSqlConnection& connection, const QString& table, const QString& index, const QStringList* existing)
{
    QStringList read;
    if (!existing) {
        try {
            ListTableIndexes(connection, table, read);
        } catch (const ESqlError&) {
            // Reconnecting would end an open transaction without a word.
            if (connection.InTransaction())
                throw;
            connection.Reconnect();
            ListTableIndexes(connection, table, read);
        }
        existing = &read;
    }
    return existing->contains(StoredIndexName(connection.ProviderName, table, index), Qt::CaseInsensitive);
}

QString CreateTableIndexStatement(const QString& serverKind, const QString& table, const QString& index,
    const QString& fields, bool unique, bool ignoreDuplicates)
{
    if (serverKind == QLatin1String("MySQL")) {
        return QLatin1String(ignoreDuplicates ? "ALTER IGNORE TABLE " : "ALTER TABLE ") + table +
            QLatin1String(unique ? " ADD UNIQUE KEY " : " ADD KEY ") + index + QLatin1String(" (") + fields +
            QLatin1String(") ;");
    }
    if (serverKind == QLatin1String("SQL Server") || serverKind == QLatin1String("PostgreSQL") ||
        serverKind == QLatin1String("SQLite")) {
        return QLatin1String(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
            StoredIndexName(serverKind, table, index) + QLatin1String(" ON ") + table + QLatin1String(" (") + fields +
            QLatin1String(");");
    }
    return {};
}

bool CreateTableIndex(const QString& serverKind, TSqlConnection& connection, const QString& table, const QString& index,
    const QString& fields, bool unique, const QStringList* existing, bool replace, bool ignoreDuplicates)
{
    const QString statement = CreateTableIndexStatement(serverKind, table, index, fields, unique, ignoreDuplicates);
    if (statement.isEmpty())
        return false;
    if (TableIndexExists(connection, table, index, existing)) {
        if (!replace)
            return false;
        const QString stored = StoredIndexName(serverKind, table, index);
        if (serverKind == QLatin1String("MySQL") || serverKind == QLatin1String("SQL Server"))
            connection.ExecSQL(QStringLiteral("DROP INDEX ") + stored + QStringLiteral(" ON ") + table);
        else
            connection.ExecSQL(QStringLiteral("DROP INDEX ") + stored);
    }
    connection.ExecSQL(statement);
    return true;
}

} // namespace vitralo

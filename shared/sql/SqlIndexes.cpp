#include "shared/sql/SqlIndexes.h"

#include "shared/sql/SqlDialect.h"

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

QString StoredIndexName(TServerKind serverKind, const QString& table, const QString& index)
{
    return SqlDialect(serverKind).StoredIndexName(table, index);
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
    return existing->contains(StoredIndexName(connection.ServerKind(), table, index), Qt::CaseInsensitive);
}

QString CreateTableIndexStatement(TServerKind serverKind, const QString& table, const QString& index,
    const QString& fields, bool unique, bool ignoreDuplicates)
{
    return SqlDialect(serverKind).CreateIndexStatement(table, index, fields, unique, ignoreDuplicates);
}

bool CreateTableIndex(TServerKind serverKind, TSqlConnection& connection, const QString& table, const QString& index,
    const QString& fields, bool unique, const QStringList* existing, bool replace, bool ignoreDuplicates)
{
    const QString statement = CreateTableIndexStatement(serverKind, table, index, fields, unique, ignoreDuplicates);
    if (statement.isEmpty())
        return false;
    if (TableIndexExists(connection, table, index, existing)) {
        if (!replace)
            return false;
        const TSqlDialect& dialect = SqlDialect(serverKind);
        connection.ExecSQL(dialect.DropIndexStatement(table, dialect.StoredIndexName(table, index)));
    }
    connection.ExecSQL(statement);
    return true;
}

} // namespace vitralo

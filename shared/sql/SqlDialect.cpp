#include "shared/sql/SqlDialect.h"

#include "platform/errors/Exception.h"
#include "shared/sql/SqlColumnTypes.h"

#include <algorithm>

namespace vitralo {

namespace {

QString WithDefault(const TColumnDefinition& column)
{
    return column.hasDefault ? QStringLiteral(" DEFAULT '") + column.defaultText + QLatin1Char('\'') : QString();
}

class TUnknownDialect : public TSqlDialect {
public:
    TServerKind Kind() const override { return TServerKind::Unknown; }
    QString ColumnType(TFieldType, bool, int, int) const override { return {}; }
};

class TSQLiteDialect : public TSqlDialect {
public:
    TServerKind Kind() const override { return TServerKind::SQLite; }
    QString ColumnType(TFieldType type, bool, int size, int scale) const override
    {
        return SqlColumnTypeSQLite(type, size, scale);
    }
    bool AutoIncrementIsKey() const override { return true; }
    bool NamesKeyConstraints() const override { return false; }
    bool RebuildsTableToChangeColumns() const override { return true; }
    bool PrefixesUnicodeLiterals() const override { return false; }
};

class TPostgreSQLDialect : public TSqlDialect {
public:
    TServerKind Kind() const override { return TServerKind::PostgreSQL; }
    QString ColumnType(TFieldType type, bool, int size, int scale) const override
    {
        return SqlColumnTypePostgreSQL(type, size, scale);
    }
    bool AlterColumn(TSqlConnection& connection, const QString& table, const TColumnDefinition& column) const override
    {
        const QString alter = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ") + column.column;
        connection.ExecSQL(
            alter + QStringLiteral(" TYPE ") + SqlColumnTypePostgreSQL(column.type, column.size, column.scale));
        connection.ExecSQL(
            alter + (column.notNull ? QStringLiteral(" SET NOT NULL") : QStringLiteral(" DROP NOT NULL")));
        connection.ExecSQL(alter +
            (column.hasDefault ? QStringLiteral(" SET") + WithDefault(column) : QStringLiteral(" DROP DEFAULT")));
        return true;
    }
    // Advisory locks belong to the database; the schema in the key keeps
    // the shops of one database apart. The lock would wait forever: the
    // session's lock_timeout bounds it for this one statement.
    void TakeTurn(TSqlConnection& connection, const QString& name) const override
    {
        connection.ExecScalar(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"),
            {QString::number(std::max(connection.TurnWaitMs, 1))});
        try {
            connection.ExecScalar(
                QStringLiteral("SELECT pg_advisory_lock(hashtext(current_schema() || '.' || ?))"), {name});
        } catch (const ESqlError& error) {
            ResetLockTimeout(connection);
            if (error.Failure() == TSqlFailure::Busy)
                throw Exception(MesajRandOcupat);
            throw;
        }
        ResetLockTimeout(connection);
    }
    static void ResetLockTimeout(TSqlConnection& connection)
    {
        try {
            connection.ExecSQL(QStringLiteral("RESET lock_timeout"));
        } catch (const ESqlError&) {
            // a session that cannot run it ends with its setting
        }
    }
    void GiveBackTurn(TSqlConnection& connection, const QString& name) const override
    {
        connection.ExecScalar(
            QStringLiteral("SELECT pg_advisory_unlock(hashtext(current_schema() || '.' || ?))"), {name});
    }
};

class TMySQLDialect : public TSqlDialect {
public:
    TServerKind Kind() const override { return TServerKind::MySQL; }
    QString ColumnType(TFieldType type, bool variableLength, int size, int scale) const override
    {
        return SqlColumnTypeMySQL(type, variableLength, size, scale);
    }
    QString StoredIndexName(const QString&, const QString& index) const override { return index; }
    QString CreateIndexStatement(const QString& table, const QString& index, const QString& fields, bool unique,
        bool ignoreDuplicates) const override
    {
        return QLatin1String(ignoreDuplicates ? "ALTER IGNORE TABLE " : "ALTER TABLE ") + table +
            QLatin1String(unique ? " ADD UNIQUE KEY " : " ADD KEY ") + index + QLatin1String(" (") + fields +
            QLatin1String(") ;");
    }
    QString DropIndexStatement(const QString& table, const QString& storedName) const override
    {
        return QStringLiteral("DROP INDEX ") + storedName + QStringLiteral(" ON ") + table;
    }
    bool AlterColumn(TSqlConnection& connection, const QString& table, const TColumnDefinition& column) const override
    {
        QString sql = QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" MODIFY ") + column.column +
            QLatin1Char(' ') + SqlColumnTypeMySQL(column.type, column.variableLength, column.size, column.scale);
        if (column.notNull)
            sql += QStringLiteral(" NOT NULL");
        connection.ExecSQL(sql + WithDefault(column));
        return true;
    }
    // Named locks belong to the server; the database in the name keeps the
    // shops of one server apart.
    void TakeTurn(TSqlConnection& connection, const QString& name) const override
    {
        const int seconds = (std::max(connection.TurnWaitMs, 0) + 999) / 1000;
        const QVariant taken = connection.ExecScalar(
            QStringLiteral("SELECT GET_LOCK(CONCAT(DATABASE(), '.', ?), %1)").arg(seconds), {name});
        if (taken.isNull() || taken.toInt() != 1)
            throw Exception(MesajRandOcupat);
    }
    void GiveBackTurn(TSqlConnection& connection, const QString& name) const override
    {
        connection.ExecScalar(QStringLiteral("SELECT RELEASE_LOCK(CONCAT(DATABASE(), '.', ?))"), {name});
    }
};

class TSqlServerDialect : public TSqlDialect {
public:
    TServerKind Kind() const override { return TServerKind::SqlServer; }
    QString ColumnType(TFieldType type, bool, int size, int scale) const override
    {
        return SqlColumnTypeSqlServer(type, size, scale);
    }
    QString DropIndexStatement(const QString& table, const QString& storedName) const override
    {
        return QStringLiteral("DROP INDEX ") + storedName + QStringLiteral(" ON ") + table;
    }
    bool AlterColumn(TSqlConnection& connection, const QString& table, const TColumnDefinition& column) const override
    {
        const QString head = QStringLiteral("ALTER TABLE ") + table;
        QString sql = head + QStringLiteral(" ALTER COLUMN ") + column.column + QLatin1Char(' ') +
            SqlColumnTypeSqlServer(column.type, column.size, column.scale);
        if (column.notNull)
            sql += QStringLiteral(" NOT NULL");
        connection.ExecSQL(sql);
        if (column.hasDefault) {
            try {
                connection.ExecSQL(head + QStringLiteral(" ADD CONSTRAINT ") + column.column +
                    QStringLiteral("_def DEFAULT '") + column.defaultText + QStringLiteral("' FOR ") + column.column);
            } catch (const ESqlError&) {
                // the column keeps the default it has
            }
        }
        return true;
    }
};

} // namespace

QString TSqlDialect::StoredIndexName(const QString& table, const QString& index) const
{
    return BareTableName(table) + QLatin1Char('_') + index;
}

QString TSqlDialect::CreateIndexStatement(
    const QString& table, const QString& index, const QString& fields, bool unique, bool) const
{
    if (Kind() == TServerKind::Unknown)
        return {};
    return QLatin1String(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + StoredIndexName(table, index) +
        QLatin1String(" ON ") + table + QLatin1String(" (") + fields + QLatin1String(");");
}

QString TSqlDialect::DropIndexStatement(const QString&, const QString& storedName) const
{
    return QStringLiteral("DROP INDEX ") + storedName;
}

bool TSqlDialect::AlterColumn(TSqlConnection&, const QString&, const TColumnDefinition&) const { return false; }

void TSqlDialect::TakeTurn(TSqlConnection&, const QString&) const { }

void TSqlDialect::GiveBackTurn(TSqlConnection&, const QString&) const { }

const TSqlDialect& SqlDialect(TServerKind kind)
{
    static const TUnknownDialect unknown;
    static const TSQLiteDialect sqlite;
    static const TPostgreSQLDialect postgresql;
    static const TMySQLDialect mysql;
    static const TSqlServerDialect sqlServer;
    switch (kind) {
    case TServerKind::SQLite:
        return sqlite;
    case TServerKind::PostgreSQL:
        return postgresql;
    case TServerKind::MySQL:
        return mysql;
    case TServerKind::SqlServer:
        return sqlServer;
    case TServerKind::Unknown:
        break;
    }
    return unknown;
}

} // namespace vitralo

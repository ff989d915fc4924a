#include "shared/sql/SqlColumnChange.h"

#include "shared/sql/SqlColumnTypes.h"

namespace vitralo {

namespace {

QVariant SequenceOf(TSqlConnection& connection, const QString& table)
{
    if (!connection.ExecScalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isValid())
        return {};
    return connection.ExecScalar(
        QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {BareTableName(table)});
}

} // namespace

void RebuildSQLiteTable(TDataSet& dataSet, const QString& serverKind, TSqlConnection& connection, const QString& table,
    const TTableBuilder& builder)
{
    const QString temporary = table + QStringLiteral("_temp");
    {
        TSqlTransaction transaction(connection);
        const QVariant oldSequence = SequenceOf(connection, table);
        connection.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ") + temporary);
        builder(temporary, serverKind, connection, 1);

        QStringList newColumns;
        for (const TSqlColumnInfo& column : connection.TableColumns(temporary))
            newColumns << column.Name;
        QStringList shared;
        for (const TSqlColumnInfo& column : connection.TableColumns(table))
            if (newColumns.contains(column.Name, Qt::CaseInsensitive))
                shared << column.Name;
        const QString columns = shared.join(QLatin1Char(','));

        connection.ExecSQL(QStringLiteral("INSERT INTO ") + temporary + QStringLiteral(" (") + columns +
            QStringLiteral(")") + QStringLiteral(" SELECT ") + columns + QStringLiteral(" FROM ") + table);
        connection.ExecSQL(QStringLiteral("DROP TABLE ") + table);
        connection.ExecSQL(QStringLiteral("ALTER TABLE ") + temporary + QStringLiteral(" RENAME TO ") + table);
        // A key deleted from the top of the old table is never handed out again.
        if (oldSequence.isValid() && SequenceOf(connection, table).isValid())
            connection.ExecSQL(
                QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ? COLLATE NOCASE"),
                {oldSequence, BareTableName(table)});
        builder(table, serverKind, connection, 2);
        transaction.Commit();
    }
    dataSet.Close();
    dataSet.Open();
}

bool ModifyFieldOnlyToSQL(TDataSet* dataSet, const QString& serverKind, TSqlConnection& connection,
    const QString& table, const QString& column, TFieldType newType, bool variableLength, int newSize, bool notNull,
    bool hasDefault, const QString& defaultText, const TTableBuilder& builder, bool force, int scale)
{
    if (dataSet) {
        TField* field = dataSet->FindField(column);
        if (!force) {
            if (!field)
                return false;
            if (!ColumnSizeChangeNeeded(field->DataType(), newType, field->Size(), newSize) &&
                !ColumnTypeChangeNeeded(field->DataType(), newType, field->Size(), newSize))
                return false;
        }
        if (field) {
            if (field->DataType() == ftWideString && field->Size() == newSize && newType == ftString)
                return false;
            if (field->DataType() == ftBlob && newType == ftBlob)
                return false;
        }
    }
    const QString head = QStringLiteral("ALTER TABLE ") + table;
    if (serverKind == QLatin1String("SQLite")) {
        if (!builder || !dataSet)
            throw EDatabaseError(QStringLiteral("ModifyFieldOnlyToSQL for SQLite table \"%1\"").arg(table));
        RebuildSQLiteTable(*dataSet, serverKind, connection, table, builder);
        return true;
    }
    if (serverKind == QLatin1String("MySQL")) {
        QString sql = head + QStringLiteral(" MODIFY ") + column + QLatin1Char(' ') +
            SqlColumnTypeMySQL(newType, variableLength, newSize, scale);
        if (notNull)
            sql += QStringLiteral(" NOT NULL");
        if (hasDefault)
            sql += QStringLiteral(" DEFAULT '") + defaultText + QLatin1Char('\'');
        connection.ExecSQL(sql);
    } else if (serverKind == QLatin1String("SQL Server")) {
        QString sql = head + QStringLiteral(" ALTER COLUMN ") + column + QLatin1Char(' ') +
            SqlColumnTypeSqlServer(newType, newSize, scale);
        if (notNull)
            sql += QStringLiteral(" NOT NULL");
        connection.ExecSQL(sql);
        if (hasDefault) {
            try {
                connection.ExecSQL(head + QStringLiteral(" ADD CONSTRAINT ") + column +
                    QStringLiteral("_def DEFAULT '") + defaultText + QStringLiteral("' FOR ") + column);
            } catch (const ESqlError&) {
                // the column keeps the default it has
            }
        }
    } else if (serverKind == QLatin1String("PostgreSQL")) {
        const QString alter = head + QStringLiteral(" ALTER COLUMN ") + column;
        connection.ExecSQL(alter + QStringLiteral(" TYPE ") + SqlColumnTypePostgreSQL(newType, newSize, scale));
        connection.ExecSQL(alter + (notNull ? QStringLiteral(" SET NOT NULL") : QStringLiteral(" DROP NOT NULL")));
        connection.ExecSQL(alter +
            (hasDefault ? QStringLiteral(" SET DEFAULT '") + defaultText + QLatin1Char('\'')
                        : QStringLiteral(" DROP DEFAULT")));
    } else {
        return false;
    }
    return true;
}

} // namespace vitralo

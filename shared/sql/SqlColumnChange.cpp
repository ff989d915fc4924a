#include "shared/sql/SqlColumnChange.h"

#include "shared/sql/SqlColumnTypes.h"
#include "shared/sql/SqlDialect.h"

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

void RebuildSQLiteTable(TDataSet& dataSet, TServerKind serverKind, TSqlConnection& connection, const QString& table,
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

bool ModifyFieldOnlyToSQL(TDataSet* dataSet, TServerKind serverKind, TSqlConnection& connection, const QString& table,
    const QString& column, TFieldType newType, bool variableLength, int newSize, bool notNull, bool hasDefault,
    const QString& defaultText, const TTableBuilder& builder, bool force, int scale)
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
    const TSqlDialect& dialect = SqlDialect(serverKind);
    if (dialect.RebuildsTableToChangeColumns()) {
        if (!builder || !dataSet)
            throw EDatabaseError(QStringLiteral("ModifyFieldOnlyToSQL for SQLite table \"%1\"").arg(table));
        RebuildSQLiteTable(*dataSet, serverKind, connection, table, builder);
        return true;
    }
    return dialect.AlterColumn(
        connection, table, {column, newType, variableLength, newSize, scale, notNull, hasDefault, defaultText});
}

} // namespace vitralo

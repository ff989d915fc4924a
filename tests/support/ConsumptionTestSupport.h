#pragma once
// Helpers of the database tests of consumption, migration and catalogue imports.

#include "datamodel/schema/SchemaCreation.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace vitralo::testing {

// Creates every table of the schema on the connection.
inline void CreateSchema(TSqlConnection& connection)
{
    CreateMissingTables(connection,
        [&connection](const QString& name) { return connection.TableNames().contains(name, Qt::CaseInsensitive); });
}

// The rows of a statement, each as its values joined with '|'.
inline QStringList QueryRows(TSqlConnection& connection, const QString& sql)
{
    QStringList rows;
    QSqlQuery query = connection.Execute(sql);
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join('|');
    }
    return rows;
}

} // namespace vitralo::testing

#pragma once

#include "datamodel/schema/TableDescriptions.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QString>

namespace vitralo {

// What a table builder creates: the table and its index, only the table, or
// only the index.
enum TTableBuildKind { tbkTableAndIndex = 0, tbkTableOnly = 1, tbkIndexOnly = 2 };

// The CREATE TABLE statement of the described table under `tableName` on the
// server kind: lines joined by line breaks.
QString CreateTableStatement(const TTableDescription& table, const QString& tableName, TServerKind serverKind);

// Runs the builder of the described table on the connection.
void BuildTable(const TTableDescription& table, const QString& tableName, TServerKind serverKind,
    TSqlConnection& connection, int kind);

} // namespace vitralo

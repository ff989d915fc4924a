#pragma once

#include "platform/sqldataset/SqlConnection.h"

#include <QString>
#include <QStringList>

namespace vitralo {

// Fills `indexes` with the index names of the table (qualified or not), in
// the order the server gives them. Raises ESqlError.
void ListTableIndexes(TSqlConnection& connection, const QString& table, QStringList& indexes);

// The name an index is stored under: on MySQL the name given, elsewhere the
// bare table name + "_" + the name.
QString StoredIndexName(TServerKind serverKind, const QString& table, const QString& index);

// Whether the table has the index (stored name, case ignored). `existing`,
// when given, is the table's list from ListTableIndexes; otherwise the list is
// read, once more after a reconnect when the first read fails.
bool TableIndexExists(
    TSqlConnection& connection, const QString& table, const QString& index, const QStringList* existing = nullptr);

// Creates the index unless it exists (with `replace`, drops and creates it).
// True when a statement created it; false for a kind without index statements.
bool CreateTableIndex(TServerKind serverKind, TSqlConnection& connection, const QString& table, const QString& index,
    const QString& fields, bool unique, const QStringList* existing = nullptr, bool replace = false,
    bool ignoreDuplicates = false);

// The statement CreateTableIndex runs to create the index (no drop); empty for
// a kind without index statements.
QString CreateTableIndexStatement(TServerKind serverKind, const QString& table, const QString& index,
    const QString& fields, bool unique, bool ignoreDuplicates);

} // namespace vitralo

#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/sqldataset/ServerKind.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QString>

#include <functional>

namespace vitralo {

// Builds a table under the given name: kind 1 the table without indexes,
// kind 2 only the indexes, kind 0 both.
using TTableBuilder =
    std::function<void(const QString& table, TServerKind serverKind, TSqlConnection& connection, int kind)>;

// Changes the type, size, null flag and default of a column when the dataset
// open on the table shows a change is needed (or `force`). SQLite rebuilds
// the table through `builder` (its current structure is the new one) and
// refuses without one. True when the column was changed.
bool ModifyFieldOnlyToSQL(TDataSet* dataSet, TServerKind serverKind, TSqlConnection& connection, const QString& table,
    const QString& column, TFieldType newType, bool variableLength, int newSize, bool notNull, bool hasDefault,
    const QString& defaultText, const TTableBuilder& builder, bool force, int scale);

// Copies a SQLite table into the structure the builder makes, keeping the
// columns both share, then reopens the dataset. All or nothing: it runs in a
// transaction level of its own, and the autoincrement counter never goes back.
void RebuildSQLiteTable(TDataSet& dataSet, TServerKind serverKind, TSqlConnection& connection, const QString& table,
    const TTableBuilder& builder);

} // namespace vitralo

#pragma once

#include "platform/dataset/FieldType.h"
#include "platform/sqldataset/ServerKind.h"

#include <QString>

namespace vitralo {

// Column type of a field type on the server kind; empty for Unknown. Scale 2.
QString SqlColumnType(TServerKind serverKind, TFieldType type, bool variableLength, int size);

QString SqlColumnTypeMySQL(TFieldType type, bool variableLength, int size, int scale);
QString SqlColumnTypeSqlServer(TFieldType type, int size, int scale);
QString SqlColumnTypePostgreSQL(TFieldType type, int size, int scale);
QString SqlColumnTypeSQLite(TFieldType type, int size, int scale);

// Whether changing a column from (current type, size) to (new type, size)
// needs a new column type, or a new size.
bool ColumnTypeChangeNeeded(TFieldType currentType, TFieldType newType, int currentSize, int newSize);
bool ColumnSizeChangeNeeded(TFieldType currentType, TFieldType newType, int currentSize, int newSize);

} // namespace vitralo

#pragma once

#include <QString>

namespace vitralo {

// Data types of dataset fields, with the names the system's code uses.
// The numeric values are internal; the client-dataset file stores its own codes.
enum TFieldType {
    ftUnknown,
    ftString, // 8-bit text of at most Size characters
    ftWideString, // text of at most Size characters
    ftSmallint,
    ftInteger,
    ftWord,
    ftLargeint,
    ftAutoInc, // integer given the next number when a record is posted without one
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftTimeStamp,
    ftMemo, // 8-bit text of any length
    ftWideMemo, // text of any length
    ftBlob, // bytes
    ftBytes,
};

bool IsTextFieldType(TFieldType type); // string, wide string, memo, wide memo
bool IsIntegerFieldType(TFieldType type); // smallint, integer, word, largeint, autoinc
bool IsFloatFieldType(TFieldType type); // float, currency, BCD
bool IsDateFieldType(TFieldType type); // date, time, date-time, time stamp
bool IsBlobFieldType(TFieldType type); // memo, wide memo, blob, bytes

// "ftWideString" etc.; empty for an unknown value.
QString FieldTypeName(TFieldType type);
// The type named with or without the "ft" prefix, ignoring case; ftUnknown when none.
TFieldType FieldTypeFromName(const QString& name);

} // namespace vitralo

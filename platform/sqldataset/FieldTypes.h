#pragma once

// TODO(merge): the dataset field types come from platform/dataset; until that
// folder is on main this stand-in declares the same enumeration.
#if __has_include("platform/dataset/FieldType.h")
#include "platform/dataset/FieldType.h"
#else
namespace vitralo {
enum TFieldType {
    ftUnknown,
    ftString,
    ftWideString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftLargeint,
    ftAutoInc,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftTimeStamp,
    ftMemo,
    ftWideMemo,
    ftBlob,
    ftBytes,
};
} // namespace vitralo
#endif

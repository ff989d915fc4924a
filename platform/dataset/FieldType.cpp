#include "platform/dataset/FieldType.h"

#include <array>

namespace vitralo {

namespace {

struct TypeName {
    TFieldType type;
    const char* name;
};

constexpr std::array<TypeName, 19> typeNames {{
    {ftString, "ftString"},
    {ftWideString, "ftWideString"},
    {ftSmallint, "ftSmallint"},
    {ftInteger, "ftInteger"},
    {ftWord, "ftWord"},
    {ftLargeint, "ftLargeint"},
    {ftAutoInc, "ftAutoInc"},
    {ftBoolean, "ftBoolean"},
    {ftFloat, "ftFloat"},
    {ftCurrency, "ftCurrency"},
    {ftBCD, "ftBCD"},
    {ftDate, "ftDate"},
    {ftTime, "ftTime"},
    {ftDateTime, "ftDateTime"},
    {ftTimeStamp, "ftTimeStamp"},
    {ftMemo, "ftMemo"},
    {ftWideMemo, "ftWideMemo"},
    {ftBlob, "ftBlob"},
    {ftBytes, "ftBytes"},
}};

} // namespace

bool IsTextFieldType(TFieldType type)
{
    return type == ftString || type == ftWideString || type == ftMemo || type == ftWideMemo;
}

bool IsIntegerFieldType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftLargeint || type == ftAutoInc;
}

bool IsFloatFieldType(TFieldType type) { return type == ftFloat || type == ftCurrency || type == ftBCD; }

bool IsDateFieldType(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

bool IsBlobFieldType(TFieldType type)
{
    return type == ftMemo || type == ftWideMemo || type == ftBlob || type == ftBytes;
}

QString FieldTypeName(TFieldType type)
{
    for (const auto& entry : typeNames)
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    return {};
}

TFieldType FieldTypeFromName(const QString& name)
{
    for (const auto& entry : typeNames) {
        const QString full = QString::fromLatin1(entry.name);
        if (name.compare(full, Qt::CaseInsensitive) == 0 || name.compare(full.mid(2), Qt::CaseInsensitive) == 0)
            return entry.type;
    }
    return ftUnknown;
}

} // namespace vitralo

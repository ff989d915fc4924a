#include "shared/sql/SqlColumnTypes.h"

#include "shared/sql/SqlDialect.h"

namespace vitralo {

namespace {

const QString Unknown = QStringLiteral("???");

QString Sized(const char* head, int size) { return QStringLiteral("%1(%2)").arg(QLatin1String(head)).arg(size); }

QString Decimal(const char* head, int precision, int scale)
{
    return QStringLiteral("%1(%2,%3)").arg(QLatin1String(head)).arg(precision).arg(scale);
}

QString MySqlText(bool variableLength, int size)
{
    if (size <= 255)
        return Sized(variableLength ? "VARCHAR" : "CHAR", size);
    if (size <= 65535)
        return QStringLiteral("TEXT");
    if (size <= 16777215)
        return QStringLiteral("MEDIUMTEXT");
    return QStringLiteral("LONGTEXT");
}

QString MySqlMemo(int size)
{
    if (size <= 65535)
        return QStringLiteral("TEXT");
    if (size <= 16777215)
        return QStringLiteral("MEDIUMTEXT");
    return QStringLiteral("LONGTEXT");
}

// The text types of PostgreSQL and SQLite share one rule.
QString VarcharOrText(int size) { return size <= 5000 ? Sized("VARCHAR", size) : QStringLiteral("TEXT"); }

// The types every server writes alike; "???" for a type without a column.
QString CommonColumnType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
        return QStringLiteral("SMALLINT");
    case ftInteger:
        return QStringLiteral("INTEGER");
    case ftLargeint:
        return QStringLiteral("BIGINT");
    case ftBoolean:
        return QStringLiteral("VARCHAR(1)");
    case ftDate:
        return QStringLiteral("DATE");
    default:
        return Unknown;
    }
}

} // namespace

QString SqlColumnTypeMySQL(TFieldType type, bool variableLength, int size, int scale)
{
    static const QString latin1 = QStringLiteral(" CHARACTER SET latin1");
    static const QString utf8 = QStringLiteral(" CHARACTER SET utf8");
    switch (type) {
    case ftString:
        return MySqlText(variableLength, size) + latin1;
    case ftWideString:
        return MySqlText(variableLength, size) + utf8;
    case ftMemo:
        return MySqlMemo(size) + latin1;
    case ftWideMemo:
        return MySqlMemo(size) + utf8;
    case ftFloat:
    case ftBCD:
        return size >= 3 ? Decimal("DECIMAL", size, scale) : QStringLiteral("FLOAT");
    case ftDateTime:
        return QStringLiteral("DATETIME");
    case ftBytes:
    case ftBlob:
        if (size <= 65535)
            return QStringLiteral("BLOB");
        if (size <= 16777215)
            return QStringLiteral("MEDIUMBLOB");
        return QStringLiteral("LONGBLOB");
    case ftAutoInc:
        return QStringLiteral("BIGINT AUTO_INCREMENT");
    default:
        return CommonColumnType(type);
    }
}

QString SqlColumnTypeSqlServer(TFieldType type, int size, int scale)
{
    switch (type) {
    case ftString:
    case ftMemo:
        return size <= 8000 ? Sized("VARCHAR", size) : QStringLiteral("VARCHAR(MAX)");
    case ftWideString:
    case ftWideMemo:
        return size <= 4000 ? Sized("NVARCHAR", size) : QStringLiteral("NVARCHAR(MAX)");
    case ftFloat:
    case ftBCD:
        return size >= 3 ? Decimal("DECIMAL", size, scale) : QStringLiteral("FLOAT");
    case ftDateTime:
        return QStringLiteral("DATETIME");
    case ftBytes:
    case ftBlob:
        return QStringLiteral("VARBINARY(MAX)");
    case ftAutoInc:
        return QStringLiteral("BIGINT IDENTITY");
    default:
        return CommonColumnType(type);
    }
}

QString SqlColumnTypePostgreSQL(TFieldType type, int size, int scale)
{
    switch (type) {
    case ftString:
    case ftWideString:
        return VarcharOrText(size);
    case ftMemo:
    case ftWideMemo:
        return QStringLiteral("TEXT");
    case ftFloat:
    case ftBCD:
        return size >= 3 ? Decimal("NUMERIC", size, scale) : QStringLiteral("DOUBLE PRECISION");
    case ftDateTime:
        return QStringLiteral("TIMESTAMP WITH TIME ZONE");
    case ftBytes:
    case ftBlob:
        return QStringLiteral("BYTEA");
    case ftAutoInc:
        return QStringLiteral("BIGSERIAL");
    default:
        return CommonColumnType(type);
    }
}

QString SqlColumnTypeSQLite(TFieldType type, int size, int scale)
{
    switch (type) {
    case ftString:
    case ftWideString:
        return VarcharOrText(size);
    case ftMemo:
    case ftWideMemo:
        return QStringLiteral("TEXT");
    case ftLargeint:
        return QStringLiteral("INTEGER");
    case ftFloat:
    case ftBCD:
        return size >= 3 ? Decimal("NUMERIC", size, scale) : QStringLiteral("REAL");
    case ftDateTime:
        return QStringLiteral("DATETIME");
    case ftBytes:
    case ftBlob:
        return QStringLiteral("BLOB");
    case ftAutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    default:
        return CommonColumnType(type);
    }
}

QString SqlColumnType(TServerKind serverKind, TFieldType type, bool variableLength, int size)
{
    constexpr int scale = 2;
    return SqlDialect(serverKind).ColumnType(type, variableLength, size, scale);
}

namespace {

bool IsFloatOrBcd(TFieldType type) { return type == ftFloat || type == ftBCD; }

bool IsOneCharacterText(TFieldType type, int size) { return (type == ftString || type == ftWideString) && size == 1; }

} // namespace

bool ColumnTypeChangeNeeded(TFieldType currentType, TFieldType newType, int currentSize, int newSize)
{
    if (IsFloatOrBcd(currentType))
        return !IsFloatOrBcd(newType);
    if (currentType == ftBoolean && newType != ftBoolean)
        return !IsOneCharacterText(newType, newSize);
    if (newType == ftBoolean && currentType != ftBoolean)
        return !IsOneCharacterText(currentType, currentSize);
    return currentType != newType;
}

bool ColumnSizeChangeNeeded(TFieldType currentType, TFieldType newType, int currentSize, int newSize)
{
    return currentType != ftBoolean && newType != ftBoolean && currentSize != newSize && currentSize > 0;
}

} // namespace vitralo

/*
 * Checks which column type text each server kind gives for a field type, a length flag and a size,
 * and when an existing column has to change. The first half is driven by a table: each row of
 * typeCases becomes a test of its own, which turns the server name into a kind with ServerKindOf
 * and compares the resulting text exactly. The second half runs a local table through
 * ColumnTypeChangeNeeded and ColumnSizeChangeNeeded side by side. The tests only compare returned
 * values and share no changing state, so rows can be added in any order.
 */
#include "shared/sql/SqlColumnTypes.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

struct TypeCase {
    const char* kind;
    TFieldType type;
    bool variableLength;
    int size;
    const char* expected;
};

class ColumnTypeTable : public ::testing::TestWithParam<TypeCase> { };

TEST_P(ColumnTypeTable, MapsFieldTypeToColumnType)
{
    const TypeCase& c = GetParam();
    EXPECT_EQ(SqlColumnType(ServerKindOf(QString::fromLatin1(c.kind)), c.type, c.variableLength, c.size),
        QString::fromLatin1(c.expected))
        << c.kind << " type " << c.type << " size " << c.size;
}

// Many rows stand on both sides of a size limit, so an off-by-one shows at once. On MySQL 255 is
// the last VARCHAR and 256 gives TEXT; 65535 is the last TEXT and 16777215 the last MEDIUMTEXT. On
// SQL Server the switch to MAX comes after 4000 for ftWideString but after 8000 for ftString.
const TypeCase typeCases[] = {
    // MySQL texts, their size boundaries and the character set suffix
    {"MySQL", ftWideString, true, 30, "VARCHAR(30) CHARACTER SET utf8"},
    {"MySQL", ftWideString, true, 255, "VARCHAR(255) CHARACTER SET utf8"},
    {"MySQL", ftWideString, true, 256, "TEXT CHARACTER SET utf8"},
    {"MySQL", ftWideString, false, 10, "CHAR(10) CHARACTER SET utf8"},
    {"MySQL", ftString, true, 65535, "TEXT CHARACTER SET latin1"},
    {"MySQL", ftString, true, 65536, "MEDIUMTEXT CHARACTER SET latin1"},
    {"MySQL", ftString, true, 16777215, "MEDIUMTEXT CHARACTER SET latin1"},
    {"MySQL", ftString, true, 16777216, "LONGTEXT CHARACTER SET latin1"},
    {"MySQL", ftMemo, true, 0, "TEXT CHARACTER SET latin1"},
    {"MySQL", ftWideMemo, true, 70000, "MEDIUMTEXT CHARACTER SET utf8"},
    {"MySQL", ftWideMemo, true, 20000000, "LONGTEXT CHARACTER SET utf8"},
    {"MySQL", ftBoolean, true, 0, "VARCHAR(1)"},
    {"MySQL", ftFloat, true, 2, "FLOAT"},
    {"MySQL", ftFloat, true, 15, "DECIMAL(15,2)"},
    {"MySQL", ftBCD, true, 3, "DECIMAL(3,2)"},
    {"MySQL", ftBlob, false, 65535, "BLOB"},
    {"MySQL", ftBlob, false, 1000000, "MEDIUMBLOB"},
    {"MySQL", ftBlob, false, 16777216, "LONGBLOB"},
    {"MySQL", ftAutoInc, true, 0, "BIGINT AUTO_INCREMENT"},
    {"MySQL", ftDateTime, true, 0, "DATETIME"},
    {"MySQL", ftTime, true, 0, "???"},
    // SQL Server
    {"SQL Server", ftWideString, true, 4000, "NVARCHAR(4000)"},
    {"SQL Server", ftWideString, true, 4001, "NVARCHAR(MAX)"},
    {"SQL Server", ftString, true, 8000, "VARCHAR(8000)"},
    {"SQL Server", ftString, true, 8001, "VARCHAR(MAX)"},
    {"SQL Server", ftMemo, true, 0, "VARCHAR(0)"},
    {"SQL Server", ftFloat, true, 2, "FLOAT"},
    {"SQL Server", ftBlob, true, 0, "VARBINARY(MAX)"},
    {"SQL Server", ftAutoInc, true, 0, "BIGINT IDENTITY"},
    // PostgreSQL
    {"PostgreSQL", ftWideString, true, 5000, "VARCHAR(5000)"},
    {"PostgreSQL", ftWideString, true, 5001, "TEXT"},
    {"PostgreSQL", ftWideMemo, true, 10, "TEXT"},
    {"PostgreSQL", ftFloat, true, 2, "DOUBLE PRECISION"},
    {"PostgreSQL", ftFloat, true, 15, "NUMERIC(15,2)"},
    {"PostgreSQL", ftDateTime, true, 0, "TIMESTAMP WITH TIME ZONE"},
    {"PostgreSQL", ftBlob, true, 0, "BYTEA"},
    {"PostgreSQL", ftAutoInc, true, 0, "BIGSERIAL"},
    {"PostgreSQL", ftLargeint, true, 0, "BIGINT"},
    // SQLite
    {"SQLite", ftString, true, 5000, "VARCHAR(5000)"},
    {"SQLite", ftString, true, 5001, "TEXT"},
    {"SQLite", ftFloat, true, 0, "REAL"},
    {"SQLite", ftBCD, true, 15, "NUMERIC(15,2)"},
    {"SQLite", ftLargeint, true, 0, "INTEGER"},
    {"SQLite", ftSmallint, true, 0, "SMALLINT"},
    {"SQLite", ftDate, true, 0, "DATE"},
    {"SQLite", ftAutoInc, true, 0, "INTEGER PRIMARY KEY AUTOINCREMENT"},
    {"SQLite", ftBytes, true, 0, "BLOB"},
    // names are compared exactly
    {"sqlite", ftInteger, true, 0, ""},
    {"Oracle", ftInteger, true, 0, ""},
};

// Kind and size repeat between rows, for example MySQL with size 0, and googletest needs distinct
// test names without spaces, so the row's index is passed along too.
INSTANTIATE_TEST_SUITE_P(AllKinds, ColumnTypeTable, ::testing::ValuesIn(typeCases), [](const auto& info) {
    return vitralo::testing::CaseName(
        std::string(info.param.kind) + " size " + std::to_string(info.param.size), info.index);
});

TEST(ColumnTypeMySQL, TakesTheCallersScale)
{
    // SqlColumnType takes no scale, and its decimal rows expect 2. Only the functions of a single
    // server let the caller choose it, here 6 and 4.
    EXPECT_EQ(SqlColumnTypeMySQL(ftFloat, true, 10, 6), "DECIMAL(10,6)");
    EXPECT_EQ(SqlColumnTypePostgreSQL(ftBCD, 12, 4), "NUMERIC(12,4)");
}

// The members follow the argument order of the two functions: both types first, then both sizes,
// the current one before the new one.
struct ChangeCase {
    TFieldType currentType, newType;
    int currentSize, newSize;
    bool typeChange, sizeChange;
};

TEST(ColumnChangeNeeded, FollowsTheFirstRuleThatApplies)
{
    // In no row are both answers true. A flag fits a text of size 1, so ftBoolean to ftWideString
    // of size 1 needs nothing, while size 2 counts as a type change and not as a size change. A
    // size change is expected only between equal types, as from 20 to 30.
    const ChangeCase cases[] = {
        {ftFloat, ftBCD, 0, 10, false, false},
        {ftFloat, ftInteger, 0, 0, true, false},
        {ftBoolean, ftWideString, 0, 1, false, false},
        {ftBoolean, ftWideString, 0, 2, true, false},
        {ftBoolean, ftString, 0, 1, false, false},
        {ftWideString, ftBoolean, 1, 0, false, false},
        {ftWideString, ftBoolean, 2, 0, true, false},
        {ftWideString, ftWideString, 20, 30, false, true},
        {ftWideString, ftWideString, 0, 30, false, false}, // a size of 0 never counts
        {ftInteger, ftAutoInc, 0, 0, true, false},
        {ftAutoInc, ftAutoInc, 0, 0, false, false},
        {ftWideString, ftString, 30, 30, true, false},
    };
    for (const ChangeCase& c : cases) {
        EXPECT_EQ(ColumnTypeChangeNeeded(c.currentType, c.newType, c.currentSize, c.newSize), c.typeChange)
            << c.currentType << "->" << c.newType << " " << c.currentSize << "->" << c.newSize;
        EXPECT_EQ(ColumnSizeChangeNeeded(c.currentType, c.newType, c.currentSize, c.newSize), c.sizeChange)
            << c.currentType << "->" << c.newType << " " << c.currentSize << "->" << c.newSize;
    }
}

} // namespace

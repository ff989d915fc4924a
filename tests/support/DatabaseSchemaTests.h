#pragma once
// Test bodies of the database schema, shared by the sqlite, pg and mariadb
// test programs of the area "schema".

#include "DatabaseFixture.h"
#include "datamodel/schema/SchemaCreation.h"
#include "datamodel/schema/TableDescriptions.h"
#include "shared/sql/SqlIndexes.h"

namespace vitralo::testing {

class SchemaTest : public DatabaseTest {
protected:
    std::function<bool(const QString&)> ExistsOnServer()
    {
        return [this](const QString& name) { return Conn().TableNames().contains(name, Qt::CaseInsensitive); };
    }
    // The field type a column of the description reads back as.
    TFieldType ExpectedReadType(const TColumnDescription& column) const
    {
        switch (column.Type) {
        case ftAutoInc:
            return ftAutoInc;
        case ftLargeint:
            return IsSQLite() ? ftInteger : ftLargeint;
        case ftFloat:
            return ftFloat;
        case ftString:
            return IsMySQL() ? (column.Size > 255 ? ftMemo : ftString)
                             : (column.Size > 5000 ? ftWideMemo : ftWideString);
        case ftWideString:
            return (IsMySQL() ? column.Size > 255 : column.Size > 5000) ? ftWideMemo : ftWideString;
        default:
            return column.Type;
        }
    }
};

TEST_P(SchemaTest, FreshDatabaseGetsTheThirteenTablesWithColumnsKeysAndIndexes)
{
    EXPECT_TRUE(CreateMissingTables(Conn(), ExistsOnServer()));
    EXPECT_EQ(Conn().TableNames().size(), 13);
    for (const TTableDescription& table : DatabaseTables()) {
        SCOPED_TRACE(table.Name.toStdString());
        const std::vector<TSqlColumnInfo> columns = Conn().TableColumns(table.Name);
        ASSERT_EQ(columns.size(), table.Columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            const TColumnDescription& expected = table.Columns[i];
            SCOPED_TRACE(expected.Name.toStdString() + " " + columns[i].DeclaredType.toStdString());
            EXPECT_EQ(columns[i].Name.compare(expected.Name, Qt::CaseInsensitive), 0);
            EXPECT_EQ(columns[i].FieldType, ExpectedReadType(expected));
            if ((expected.Type == ftString || expected.Type == ftWideString) && columns[i].Size > 0) {
                EXPECT_EQ(columns[i].Size, expected.Size);
            }
            if (IsMySQL() && (expected.Type == ftWideString || expected.Type == ftWideMemo)) {
                EXPECT_TRUE(columns[i].CharacterSet.startsWith("utf8")) << columns[i].CharacterSet.toStdString();
            }
            // key columns are never null; the others may be
            EXPECT_EQ(columns[i].NotNull && !IsSQLite(), table.Key.contains(expected.Name) && !IsSQLite());
        }
        QStringList indexes;
        ListTableIndexes(Conn(), table.Name, indexes);
        if (!table.IndexColumn.isEmpty()) {
            EXPECT_TRUE(TableIndexExists(Conn(), table.Name, table.IndexColumn, &indexes))
                << indexes.join(",").toStdString();
        }
    }
}

TEST_P(SchemaTest, KeysRefuseDuplicatesAndAutoIncrementGivesKeys)
{
    CreateMissingTables(Conn(), ExistsOnServer());
    Conn().ExecSQL("INSERT INTO Setari (Categorie, Denumire, ValInt) VALUES (?, ?, ?)", {"BazaDate", "Versiune", 4});
    try {
        Conn().ExecSQL(
            "INSERT INTO Setari (Categorie, Denumire, ValInt) VALUES (?, ?, ?)", {"BazaDate", "Versiune", 5});
        FAIL() << "duplicate settings key accepted";
    } catch (const ESqlError& error) {
        EXPECT_TRUE(error.IsKeyViolation());
    }
    Conn().ExecSQL("INSERT INTO StocGeam (Cod, X, Y) VALUES (?, ?, ?)", {"4F", 3210, 2250});
    Conn().ExecSQL("INSERT INTO StocGeam (Cod, X, Y) VALUES (?, ?, ?)", {"4F", 1000, 500});
    EXPECT_EQ(Conn().ExecScalar("SELECT MAX(ID) FROM StocGeam").toInt(), 2);
}

TEST_P(SchemaTest, OnlyMissingTablesAreCreatedAndTheDatabaseIsNotNew)
{
    CreateMissingTables(Conn(), ExistsOnServer());
    Conn().ExecSQL("DROP TABLE Utilizatori");
    QStringList created;
    auto exists = [&](const QString& name) {
        const bool found = Conn().TableNames().contains(name, Qt::CaseInsensitive);
        if (!found)
            created << name;
        return found;
    };
    EXPECT_FALSE(CreateMissingTables(Conn(), exists));
    EXPECT_EQ(created, QStringList({"Utilizatori"}));
    EXPECT_EQ(Conn().TableNames().size(), 13);
}

} // namespace vitralo::testing

#include "datamodel/schema/TableBuilder.h"

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

QStringList Lines(const char* table, const char* kind)
{
    const TTableDescription* description = FindTableDescription(QString::fromLatin1(table));
    EXPECT_NE(description, nullptr);
    return CreateTableStatement(*description, description->Name, ServerKindOf(QString::fromLatin1(kind))).split('\n');
}

TEST(CreateTableStatement, ValutaOnSQLiteIsSevenLines)
{
    EXPECT_EQ(Lines("Valuta", "SQLite"),
        QStringList({"CREATE TABLE Valuta", "(", "Denumire VARCHAR(3),", "Valoare REAL,", "Ordine INTEGER,",
            "PRIMARY KEY (Denumire)", ")"}));
}

TEST(CreateTableStatement, ValutaOnMySQLNamesTheCharacterSetAndTheConstraint)
{
    EXPECT_EQ(Lines("Valuta", "MySQL"),
        QStringList({"CREATE TABLE Valuta", "(", "Denumire VARCHAR(3) CHARACTER SET utf8,", "Valoare FLOAT,",
            "Ordine INTEGER,", "CONSTRAINT Valuta_pkey PRIMARY KEY (Denumire)", ")"}));
}

TEST(CreateTableStatement, AutoIncrementKeyOnSQLiteHasNoConstraintClause)
{
    const QStringList lines = Lines("ComNeexec", "SQLite");
    EXPECT_EQ(lines[2], "ID INTEGER PRIMARY KEY AUTOINCREMENT,");
    EXPECT_EQ(lines[lines.size() - 2], "CodCicluProd INTEGER");
    EXPECT_EQ(lines.size(), 2 + 14 + 1);
}

TEST(CreateTableStatement, AutoIncrementKeyOnServersGetsAConstraintLine)
{
    const QStringList lines = Lines("ComNeexec", "PostgreSQL");
    EXPECT_EQ(lines[2], "ID BIGSERIAL,");
    EXPECT_EQ(lines[lines.size() - 3], "CodCicluProd INTEGER");
    EXPECT_EQ(lines[lines.size() - 2], ", CONSTRAINT ComNeexec_pkey PRIMARY KEY (ID)");
    EXPECT_EQ(Lines("Setari", "PostgreSQL")[10], "CONSTRAINT Setari_pkey PRIMARY KEY (Categorie,Denumire)");
}

TEST(CreateTableStatement, SettingsTableHasFixedLinesAndFixedLengthFlags)
{
    EXPECT_EQ(Lines("Setari", "MySQL"),
        QStringList({"CREATE TABLE Setari", "(", "Categorie VARCHAR(100) CHARACTER SET utf8,",
            "Denumire VARCHAR(100) CHARACTER SET utf8,", "ValAnsiStr TEXT CHARACTER SET latin1,",
            "ValStr TEXT CHARACTER SET utf8,", "ValInt INTEGER,", "ValFloat DECIMAL(10,6),",
            "ValBool CHAR(1) CHARACTER SET latin1,", "ValBlob BLOB,",
            "CONSTRAINT Setari_pkey PRIMARY KEY (Categorie,Denumire)", ")"}));
}

TEST(CreateTableStatement, OptimisationsKeepTheirSpacedSeparators)
{
    const QStringList lines = Lines("Optimizari", "SQLite");
    EXPECT_EQ(lines,
        QStringList(
            {"CREATE TABLE Optimizari", "(", "ID INTEGER PRIMARY KEY AUTOINCREMENT,", "NrOpti INTEGER,", "Data DATE,",
                "CodGeam VARCHAR(20), ", "DenumireGeam VARCHAR(70), ", "Comenzi VARCHAR(1000), ", "Opti BLOB", ")"}));
    EXPECT_EQ(Lines("Optimizari", "MySQL")[8], "Opti MEDIUMBLOB");
}

TEST(CreateTableStatement, UnkeyedTableEndsWithoutComma)
{
    EXPECT_EQ(Lines("ComPreluate", "PostgreSQL"),
        QStringList({"CREATE TABLE ComPreluate", "(", "ID BIGINT,", "Fisier VARCHAR(200),",
            "Data TIMESTAMP WITH TIME ZONE", ")"}));
}

TEST(TableDescriptions, ThirteenTablesInCreationOrderWithTheirColumns)
{
    QStringList names;
    for (const TTableDescription& table : DatabaseTables())
        names << table.Name;
    EXPECT_EQ(names,
        QStringList({"ComNeexec", "DimNeexec", "ComPreluate", "umpluturi", "Termopane", "Valuta", "SetariOptiGeam",
            "StocGeam", "Optimizari", "ComExec", "DimExec", "Setari", "Utilizatori"}));
    EXPECT_EQ(FindTableDescription("DimNeexec")->Columns.size(), 29u);
    EXPECT_EQ(FindTableDescription("DimExec")->Columns.size(), 26u);
    EXPECT_EQ(FindTableDescription("DimExec")->Columns[9].Name, "Taiat1");
    EXPECT_EQ(FindTableDescription("ComExec")->Columns[0].Type, ftLargeint);
    EXPECT_EQ(FindTableDescription("ComExec")->Columns.size(), 14u);
    EXPECT_EQ(FindTableDescription("StocGeam")->Columns.size(), 12u);
    EXPECT_EQ(FindTableDescription("umpluturi")->Columns.size(), 14u);
    EXPECT_EQ(FindTableDescription("Termopane")->Columns.size(), 11u);
    EXPECT_EQ(FindTableDescription("SetariOptiGeam")->Columns.size(), 11u);
    EXPECT_EQ(FindTableDescription("Utilizatori")->Columns.size(), 6u);
}

} // namespace

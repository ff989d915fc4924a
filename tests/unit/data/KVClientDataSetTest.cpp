#include "shared/data/KVClientDataSet.h"
#include "platform/dataset/DataSetError.h"
#include "support/FakeClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

// Categorie;Denumire keyed settings-like table.
std::unique_ptr<TKVClientDataSet> SettingsTable()
{
    auto table = std::make_unique<TKVClientDataSet>("cdsSetari");
    table->FieldDefs().Add("Categorie", ftWideString, 100);
    table->FieldDefs().Add("Denumire", ftWideString, 100);
    table->FieldDefs().Add("ValInt", ftInteger);
    table->CreateDataSet();
    const struct {
        const char* categorie;
        const char* denumire;
        int value;
    } rows[] = {{"BazaDate", "Versiune", 7}, {"BazaDate", "AutoIncFixSQLite", 1}, {"Grid", "Latime", 80}};
    for (const auto& row : rows) {
        table->Append();
        table->FieldByName("Categorie").SetAsString(row.categorie);
        table->FieldByName("Denumire").SetAsString(row.denumire);
        table->FieldByName("ValInt").SetAsInteger(row.value);
        table->Post();
    }
    return table;
}

} // namespace

TEST(KVClientDataSet, RecordCountAndIndexOfAClosedDataset)
{
    TKVClientDataSet table;
    table.FieldDefs().Add("X", ftInteger);
    EXPECT_EQ(table.RecordCount(), -1);
    EXPECT_EQ(table.RecordIndex(), -1);
    table.SetRecordIndex(3); // ignored
    table.CreateDataSet();
    EXPECT_EQ(table.RecordCount(), 0);
    table.AppendEmptyRec();
    table.AppendEmptyRec();
    table.InsertEmptyRec();
    EXPECT_EQ(table.RecordCount(), 3);
    table.SetRecordIndex(2);
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_TRUE(table.IsOnLastRec());
    EXPECT_EQ(table.RecNoFromEnd(), 1);
    table.First();
    EXPECT_TRUE(table.IsOnFirstRec());
    table.Close();
    EXPECT_EQ(table.RecordCount(), -1);
}

TEST(KVClientDataSet, LocateUsesTheKeySearchOnTheSortFields)
{
    auto table = SettingsTable();
    table->SetIndexFieldNames("Categorie;Denumire");
    // Key search: exact on the index, the options do not apply.
    EXPECT_TRUE(table->Locate("categorie;denumire", QVariantList {"BazaDate", "Versiune"}));
    EXPECT_EQ(table->FieldByName("ValInt").AsInteger(), 7);
    EXPECT_FALSE(table->Locate("Categorie;Denumire", QVariantList {"BazaDate", "Vers"}, loPartialKey));
    EXPECT_FALSE(table->Locate("Categorie;Denumire", QVariantList {"bazadate", "versiune"}, loCaseInsensitive));
    EXPECT_TRUE(table->Locate("CATEGORIE;DENUMIRE", QVariantList {"Grid"}));
    EXPECT_EQ(table->FieldByName("Denumire").AsString(), "Latime");
    // Other fields: the ordinary Locate with its options.
    EXPECT_TRUE(table->Locate("Denumire", "vers", loPartialKey | loCaseInsensitive));
    EXPECT_EQ(table->FieldByName("ValInt").AsInteger(), 7);
    EXPECT_TRUE(table->Locate("Categorie", "Grid")); // not the whole index: ordinary Locate
}

TEST(KVClientDataSet, SevenKeyValuesFallBackToTheOrdinaryLocate)
{
    TKVClientDataSet table;
    QStringList names;
    for (int i = 1; i <= 7; ++i) {
        names << QStringLiteral("F%1").arg(i);
        table.FieldDefs().Add(names.back(), ftInteger);
    }
    table.CreateDataSet();
    table.Append();
    for (int i = 0; i < 7; ++i)
        table.Fields(i).SetAsInteger(i);
    table.Post();
    table.SetIndexFieldNames(names.join(';'));
    QVariantList seven {"0", "1", "2", "3", "4", "5", "6"};
    EXPECT_TRUE(table.Locate(names.join(';'), seven));
    seven[6] = 9;
    EXPECT_FALSE(table.Locate(names.join(';'), seven));
}

TEST(KVClientDataSet, LoadRetriesAndNamesTheFileWhenItStaysUnreadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Setari.cds");
    auto source = SettingsTable();
    const QByteArray bytes = source->SaveToBytes();

    FakeClock clock;
    TKVClientDataSet table;
    clock.OnSleep = [&](int pauses) {
        if (pauses == 3) { // the file becomes readable after three failed attempts
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    };
    table.LoadFromFileMsgPlus(path);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(clock.Sleeps(), std::vector<int>({1000, 1000, 1000}));

    FakeClock missing;
    TKVClientDataSet other;
    const QString absent = dir.filePath("Lipsa.cds");
    try {
        other.LoadFromFileMsgPlus(absent);
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().startsWith("Fisierul \"" + absent + "\" nu poate fi deschis: fisierul nu exista."))
            << error.what();
        EXPECT_TRUE(error.Message().endsWith("\r\n\r\n" + absent)) << error.what();
        EXPECT_EQ(dynamic_cast<const EDatabaseError*>(&error), nullptr); // a plain exception
    }
    EXPECT_EQ(missing.Sleeps().size(), 6u);
    EXPECT_EQ(missing.TotalSleptMs(), 6000);

    FakeClock byName;
    other.SetFileName(path); // an empty name loads the dataset's own file
    other.LoadFromFileMsgPlus(QString());
    EXPECT_EQ(other.RecordCount(), 3);
}

TEST(KVClientDataSet, SaveWritesWholeAndRetriesOnceAfterTwoSeconds)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Date");
    const QString path = folder + "/Setari.cds";
    auto table = SettingsTable();
    {
        FakeClock clock;
        clock.OnSleep = [&](int) { QDir().mkpath(folder); }; // the folder appears during the pause
        table->SaveToFileByStream(path);
        EXPECT_EQ(clock.Sleeps(), std::vector<int>({2000}));
    }
    TKVClientDataSet loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.RecordCount(), 3);
    EXPECT_TRUE(loaded.FileName().isEmpty());

    FakeClock clock;
    EXPECT_THROW(table->SaveToFileByStream(dir.filePath("no/such/folder/x.cds")), Exception);
    EXPECT_EQ(clock.Sleeps(), std::vector<int>({2000}));
}

TEST(KVClientDataSet, RemembersAddedIndexesAndCacheBookkeeping)
{
    auto table = SettingsTable();
    table->KV_AddIndex("Cheie", "Categorie;Denumire", ixUnique, "", "Denumire", 0);
    EXPECT_THROW(table->KV_AddIndex("Rau", "Lipsa", 0, "", "", 0), EDatabaseError);
    EXPECT_EQ(table->AddedIndexes().size(), 1u);
    EXPECT_EQ(table->KVClientDataSet_AddIndex("Cheie").CaseInsFields, "Denumire");
    EXPECT_TRUE(table->KVClientDataSet_AddIndex("cheie").Name.isEmpty()); // exact name
    EXPECT_TRUE(table->KVClientDataSet_AddIndex("Niciunul").Name.isEmpty());

    EXPECT_EQ(table->FileOrTableName(), "cdsSetari");
    table->SetFileName("/tmp/a.cds");
    EXPECT_EQ(table->FileOrTableName(), "/tmp/a.cds");
    table->SetCache_FileName("Setari.cds");
    table->SetCache_FileDate(45000.5);
    table->SetCache_SubPath("sub");
    EXPECT_EQ(table->FileOrTableName(), "Setari.cds");
    EXPECT_TRUE(table->AreNumeSiData("Setari.cds", 45000.5));
    EXPECT_FALSE(table->AreNumeSiData("setari.cds", 45000.5));
    table->ClearTableInfo();
    EXPECT_TRUE(table->Cache_FileName().isEmpty());
    EXPECT_EQ(table->Cache_FileDate(), 0.0);
}

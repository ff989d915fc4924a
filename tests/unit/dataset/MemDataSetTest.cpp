#include "platform/dataset/MemDataSet.h"
#include "platform/dataset/DataSetError.h"
#include "support/DataSetTestSupport.h"

#include <gtest/gtest.h>

using namespace vitralo;
using vitralo::testing::Column;
using vitralo::testing::MakeTable;

TEST(MemDataSet, NamedIndexesSortDescendingAndIgnoringCase)
{
    auto table = MakeTable({"b|x|1", "A|y|2", "a|z|2", "C|w|1", "B|v|3"});
    table->AddIndex("ByCod", "Cod", ixCaseInsensitive);
    table->AddIndex("ByNrDesc", "Nr;Cod", 0, "Nr");
    table->AddIndex("AllDesc", "Cod", ixDescending);
    table->AddIndex("Mixed", "Nr;Cod", ixDescending, "", "Cod");

    table->SetIndexName("ByCod");
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"A", "a", "b", "B", "C"})); // equal keys keep their order
    table->SetIndexName("bynrdesc");
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"B", "A", "a", "C", "b"}));
    table->SetIndexName("AllDesc");
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"b", "a", "C", "B", "A"}));
    table->SetIndexName("Mixed");
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"B", "A", "a", "C", "b"}));
    EXPECT_EQ(table->IndexFieldNames(), "");
    table->SetIndexFieldNames("Cod");
    EXPECT_EQ(table->IndexName(), "");
    EXPECT_THROW(table->SetIndexName("Nope"), EDatabaseError);
    EXPECT_THROW(table->AddIndex("Bad", "Missing"), EDatabaseError);
    EXPECT_THROW(table->AddIndex("bycod", "Nr"), EDatabaseError);
}

TEST(MemDataSet, FindKeyOnTheCurrentOrderWithFewerValues)
{
    auto table = MakeTable({"x|Sticla|2", "y|Sticla|1", "z|Distantier|1", "w|Sticla|3"});
    EXPECT_THROW(table->FindKey({"Sticla"}), EDatabaseError); // no order
    table->SetIndexFieldNames("Nume;Nr");
    EXPECT_TRUE(table->FindKey({"Sticla"}));
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "y"); // the first of the equal keys
    EXPECT_TRUE(table->FindKey({"Sticla", 3}));
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "w");
    EXPECT_TRUE(table->FindKey({"Distantier", "1", "ignored"}));
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "z");
    table->Last();
    EXPECT_FALSE(table->FindKey({"sticla"})); // exact on this order
    EXPECT_FALSE(table->FindKey({"Sticla", 4}));
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "w"); // not found: the cursor stays
    table->FindNearest({"S"});
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "y");
    table->AddIndex("Ci", "Nume", ixCaseInsensitive | ixDescending);
    table->SetIndexName("Ci");
    EXPECT_TRUE(table->FindKey({"STICLA"}));
    EXPECT_EQ(table->FieldByName("Nume").AsString(), "Sticla");
    EXPECT_TRUE(table->FindKey({"distantier"}));
}

TEST(MemDataSet, UniqueIndexRefusesDuplicateKeys)
{
    auto table = MakeTable({"A|Alfa|1", "B|Beta|2"});
    table->AddIndex("Key", "Cod", ixUnique | ixCaseInsensitive);
    table->Append();
    table->FieldByName("Cod").SetAsString("a");
    EXPECT_THROW(table->Post(), EKeyViolation);
    EXPECT_EQ(table->State(), dsInsert);
    table->FieldByName("Cod").SetAsString("C");
    table->Post();
    table->Edit();
    table->FieldByName("Nume").SetAsString("changed"); // same key: allowed
    table->Post();
    table->Edit();
    table->FieldByName("Cod").SetAsString("b");
    EXPECT_THROW(table->Post(), EKeyViolation);
    table->Cancel();
    table->Locate("Cod", "B");
    table->Delete();
    table->Last();
    table->Edit();
    table->FieldByName("Cod").SetAsString("B"); // free again after the delete
    table->Post();
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"A", "B"}));

    auto duplicated = MakeTable({"A|x|1", "A|y|2"});
    EXPECT_THROW(duplicated->AddIndex("Key", "Cod", ixUnique), EKeyViolation);
    EXPECT_TRUE(duplicated->IndexDefs().empty());
}

TEST(MemDataSet, ChangeCountAndMerge)
{
    auto table = MakeTable({"A|Alfa|1"});
    EXPECT_EQ(table->ChangeCount(), 0);
    table->Append();
    table->FieldByName("Cod").SetAsString("B");
    table->Post();
    table->Edit();
    table->FieldByName("Nr").SetAsInteger(5);
    table->Post();
    table->Delete();
    EXPECT_EQ(table->ChangeCount(), 3);
    table->MergeChangeLog();
    EXPECT_EQ(table->ChangeCount(), 0);
    table->SetLogChanges(false);
    table->Edit();
    table->FieldByName("Nr").SetAsInteger(6);
    table->Post();
    EXPECT_EQ(table->ChangeCount(), 0);
    table->EmptyDataSet();
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_TRUE(table->Active());
}

TEST(MemDataSet, AutoIncFieldsNumberNewRecords)
{
    TMemDataSet table;
    table.FieldDefs().Add("ID", ftAutoInc);
    table.FieldDefs().Add("Nume", ftWideString, 10);
    table.CreateDataSet();
    for (const char* name : {"a", "b", "c"}) {
        table.Append();
        table.FieldByName("Nume").SetAsString(name);
        table.Post();
    }
    EXPECT_EQ(Column(table, "ID"), QStringList({"1", "2", "3"}));
    table.Append();
    table.FieldByName("ID").SetAsInteger(10); // a number given is kept and counted
    table.Post();
    table.Append();
    table.Post();
    EXPECT_EQ(Column(table, "ID"), QStringList({"1", "2", "3", "10", "11"}));
}

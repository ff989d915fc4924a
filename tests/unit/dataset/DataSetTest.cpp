#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/DataSetTestSupport.h"

#include <gtest/gtest.h>

using namespace vitralo;
using vitralo::testing::Column;
using vitralo::testing::MakeTable;

namespace {

const QStringList threeRows {"A|Alfa|3|1.5|2024-01-02", "B|Beta|1|2|2024-02-03 10:00:00", "C|Gama|2||"};

} // namespace

TEST(DataSet, NavigationWalksTheRecordsAndSetsBofEof)
{
    auto table = MakeTable(threeRows);
    EXPECT_TRUE(table->Bof());
    EXPECT_FALSE(table->Eof());
    EXPECT_EQ(table->RecNo(), 1);
    table->Next();
    table->Next();
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "C");
    EXPECT_FALSE(table->Eof());
    table->Next();
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->RecNo(), 3);
    table->Prior();
    EXPECT_EQ(table->RecNo(), 2);
    table->Last();
    EXPECT_TRUE(table->Eof());
    table->First();
    table->Prior();
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(table->RecNo(), 1);
    table->SetRecNo(2);
    EXPECT_EQ(table->FieldByName("cod").AsString(), "B");
    EXPECT_EQ(table->MoveBy(5), 1);
    EXPECT_EQ(table->RecordCount(), 3);

    TMemDataSet empty;
    empty.FieldDefs().Add("X", ftInteger);
    empty.CreateDataSet();
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.RecNo(), 0);
}

TEST(DataSet, ClosedDatasetRefusesWork)
{
    auto table = MakeTable(threeRows);
    table->Close();
    EXPECT_EQ(table->State(), dsInactive);
    EXPECT_THROW(table->RecordCount(), EDatabaseError);
    EXPECT_THROW(table->First(), EDatabaseError);
    EXPECT_THROW((void)table->FieldByName("Cod").Value(), EDatabaseError);
    EXPECT_THROW(table->Open(), EDatabaseError); // no data and no file
}

TEST(DataSet, FieldValuesConvertAndKeepNulls)
{
    ScopedDecimalSeparator dot(u'.');
    auto table = MakeTable(threeRows);
    TField& nr = table->FieldByName("NR");
    EXPECT_EQ(nr.AsInteger(), 3);
    EXPECT_EQ(nr.AsString(), "3");
    EXPECT_DOUBLE_EQ(table->FieldByName("Pret").AsFloat(), 1.5);
    EXPECT_EQ(table->FieldByName("Data").AsQDateTime(), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(table->FieldByName("Data").AsDateTime(), 45293.0);
    table->Last();
    EXPECT_TRUE(table->FieldByName("Pret").IsNull());
    EXPECT_EQ(table->FieldByName("Pret").AsFloat(), 0.0);
    EXPECT_EQ(table->FieldByName("Pret").AsString(), "");

    table->Edit();
    nr.SetAsString("42");
    table->FieldByName("Pret").SetValue(0.1 + 0.2);
    table->FieldByName("Data").SetAsDateTime(45293.75);
    table->FieldByName("Nume").SetAsString("a much longer name than thirty characters");
    EXPECT_THROW(nr.SetAsString("4x"), EDatabaseError);
    table->Post();
    EXPECT_EQ(nr.AsInteger(), 42);
    EXPECT_EQ(table->FieldByName("Pret").AsString(), "0.3");
    EXPECT_EQ(table->FieldByName("Data").AsString(), "2024-01-02 18:00:00");
    EXPECT_EQ(table->FieldByName("Nume").AsString().size(), 30);
    EXPECT_THROW(nr.SetAsInteger(1), EDatabaseError); // browse state
    {
        ScopedDecimalSeparator comma(u',');
        EXPECT_EQ(table->FieldByName("Pret").AsString(), "0,3");
        table->Edit();
        table->FieldByName("Pret").SetAsString("2,5");
        EXPECT_DOUBLE_EQ(table->FieldByName("Pret").AsFloat(), 2.5);
        table->FieldByName("Pret").SetAsString("3.25"); // files and filters write '.'
        EXPECT_DOUBLE_EQ(table->FieldByName("Pret").AsFloat(), 3.25);
        table->Cancel();
    }
    EXPECT_THROW(table->FieldByName("Nope"), EDatabaseError);
    EXPECT_EQ(table->FindField("nope"), nullptr);
}

TEST(DataSet, EditInsertAppendPostCancelDelete)
{
    auto table = MakeTable(threeRows);
    table->SetRecNo(2);
    table->Insert();
    EXPECT_EQ(table->State(), dsInsert);
    table->FieldByName("Cod").SetAsString("X");
    table->Post();
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"A", "X", "B", "C"}));
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "X");

    table->Append();
    table->FieldByName("Cod").SetAsString("Z");
    table->Cancel();
    EXPECT_EQ(table->RecordCount(), 4);

    table->First();
    table->Edit();
    table->FieldByName("Nume").SetAsString("posted by the append");
    table->Append(); // posts the edit, then still appends at the end
    table->FieldByName("Cod").SetAsString("Z");
    table->Post();
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"A", "X", "B", "C", "Z"}));
    table->Delete();

    table->First();
    table->Edit();
    table->FieldByName("Cod").SetAsString("Q");
    table->Cancel();
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "A");

    table->Edit();
    table->FieldByName("Cod").SetAsString("Q");
    table->Next(); // a modified record is posted by a move
    table->First();
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "Q");

    table->SetRecNo(2);
    table->Delete();
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"Q", "B", "C"}));
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "B");
    table->Last();
    table->Delete();
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "B");
    EXPECT_EQ(table->ChangeCount(), 7);

    TMemDataSet empty;
    empty.FieldDefs().Add("X", ftInteger);
    empty.CreateDataSet();
    EXPECT_THROW(empty.Delete(), EDatabaseError);
    empty.Edit(); // an empty dataset inserts
    EXPECT_EQ(empty.State(), dsInsert);
    empty.Cancel();
    EXPECT_THROW(empty.Post(), EDatabaseError);
}

TEST(DataSet, RequiredFieldAndReadOnlyRefusals)
{
    TMemDataSet table;
    table.FieldDefs().Add("Cod", ftString, 5, true);
    table.CreateDataSet();
    table.Append();
    EXPECT_THROW(table.Post(), EDatabaseError);
    EXPECT_EQ(table.State(), dsInsert);
    table.FieldByName("Cod").SetAsString("a");
    table.Post();
    table.FieldByName("Cod").SetReadOnly(true);
    table.Edit();
    EXPECT_THROW(table.FieldByName("Cod").SetAsString("b"), EDatabaseError);
    table.Cancel();
    table.SetReadOnly(true);
    EXPECT_THROW(table.Edit(), EDatabaseError);
    EXPECT_THROW(table.Append(), EDatabaseError);
}

TEST(DataSet, EventsRunInOrder)
{
    auto table = MakeTable(threeRows);
    QStringList log;
    auto note = [&log](const char* name) { return [&log, name](TDataSet&) { log << name; }; };
    table->BeforeInsert = note("BeforeInsert");
    table->AfterInsert = note("AfterInsert");
    table->OnNewRecord = note("OnNewRecord");
    table->BeforeEdit = note("BeforeEdit");
    table->AfterEdit = note("AfterEdit");
    table->BeforePost = note("BeforePost");
    table->AfterPost = note("AfterPost");
    table->BeforeCancel = note("BeforeCancel");
    table->AfterCancel = note("AfterCancel");
    table->BeforeDelete = note("BeforeDelete");
    table->AfterDelete = note("AfterDelete");
    table->BeforeScroll = note("BeforeScroll");
    table->AfterScroll = note("AfterScroll");
    table->BeforeClose = note("BeforeClose");
    table->AfterClose = note("AfterClose");

    table->Append();
    table->FieldByName("Cod").SetAsString("N");
    table->Post();
    table->Edit();
    table->Cancel();
    table->Edit();
    table->FieldByName("Cod").SetAsString("M");
    table->Next();
    table->Delete();
    table->Close();
    EXPECT_EQ(log,
        QStringList({"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost",
            "AfterPost", "BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeEdit", "AfterEdit",
            "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll", "BeforeDelete", "BeforeScroll", "AfterDelete",
            "AfterScroll", "BeforeClose", "AfterClose"}));
}

TEST(DataSet, FailedBeforePostKeepsTheEdit)
{
    auto table = MakeTable(threeRows);
    table->BeforePost = [](TDataSet&) { throw EDatabaseError("refused"); };
    table->Edit();
    table->FieldByName("Cod").SetAsString("Q");
    EXPECT_THROW(table->Post(), EDatabaseError);
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "Q");
}

TEST(DataSet, ControlsDisabledSilenceObserversUntilEnabled)
{
    auto table = MakeTable(threeRows);
    std::vector<TDataEvent> events;
    const int id = table->AddDataObserver([&](TDataEvent e) { events.push_back(e); });
    table->DisableControls();
    table->DisableControls();
    table->Next();
    table->Edit();
    table->FieldByName("Nr").SetAsInteger(9);
    table->Post();
    table->EnableControls();
    EXPECT_TRUE(events.empty());
    table->EnableControls();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], TDataEvent::DataSetChange);
    table->RemoveDataObserver(id);
    table->Next();
    EXPECT_EQ(events.size(), 1u);
}

TEST(DataSet, BookmarksSurviveSortingAndDieWithTheirRecord)
{
    auto table = MakeTable(threeRows);
    table->SetRecNo(2);
    const TBookmark b = table->GetBookmark();
    table->SetIndexFieldNames("Nr");
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "B"); // stays on the record
    table->Last();
    table->GotoBookmark(b);
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "B");
    EXPECT_EQ(table->RecNo(), 1);
    table->Delete();
    EXPECT_FALSE(table->BookmarkValid(b));
    EXPECT_THROW(table->GotoBookmark(b), EDatabaseError);
}

TEST(DataSet, IndexFieldNamesSortsStablyAndKeepsPostedRecordsInPlace)
{
    auto table = MakeTable({"b|x|2", "a|y|1", "B|z|2", "c||"});
    table->SetIndexFieldNames("nr;COD");
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"c", "a", "B", "b"})); // Null first, texts by code
    table->Append();
    table->FieldByName("Cod").SetAsString("aa");
    table->FieldByName("Nr").SetAsInteger(1);
    table->Post();
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "aa");
    EXPECT_EQ(table->RecNo(), 3);
    EXPECT_THROW(table->SetIndexFieldNames("Missing"), EDatabaseError);
    EXPECT_EQ(table->IndexFieldNames(), "nr;COD");
    table->SetIndexFieldNames("");
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"b", "a", "B", "c", "aa"}));
}

TEST(DataSet, LocateAndLookup)
{
    auto table = MakeTable({"A1|Alfa|1", "a2|alfa|2", "B1|Beta|3", "C1||4"});
    struct Case {
        const char* fields;
        QVariant values;
        TLocateOptions options;
        const char* expected; // Cod of the found record, nullptr when none
    };
    const Case cases[] = {
        {"Nume", "alfa", 0, "a2"},
        {"Nume", "ALFA", loCaseInsensitive, "A1"},
        {"Nume", "Al", 0, nullptr},
        {"Nume", "Al", loPartialKey, "A1"},
        {"Nume", "be", loPartialKey | loCaseInsensitive, "B1"},
        {"Nume;Nr", QVariantList {"alfa", 2}, 0, "a2"},
        {"nume;nr", QVariantList {"alfa", "2"}, 0, "a2"},
        {"Nume;Nr", QVariantList {"alfa", 3}, 0, nullptr},
        {"Nume", QVariant(), 0, "C1"},
        {"Nr", "x", 0, nullptr},
    };
    for (const Case& c : cases) {
        table->First();
        const bool found = table->Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expected != nullptr) << c.fields << " " << c.values.toString().toStdString();
        if (found && c.expected) {
            EXPECT_EQ(table->FieldByName("Cod").AsString(), c.expected) << c.fields;
        }
    }
    EXPECT_THROW(table->Locate("Nume;Nr", "alfa"), EDatabaseError);
    table->First();
    EXPECT_EQ(table->Lookup("Nr", 3, "Nume"), QVariant("Beta"));
    EXPECT_EQ(table->Lookup("Nr", 3, "Cod;Nume"), QVariant(QVariantList {"B1", "Beta"}));
    EXPECT_FALSE(table->Lookup("Nr", 9, "Nume").isValid());
    EXPECT_EQ(table->RecNo(), 1); // Lookup does not move
}

TEST(DataSet, OldValueIsTheStoredValueDuringAnEditAndNullForANewRecord)
{
    auto table = MakeTable(threeRows);
    TField& nr = table->FieldByName("Nr");
    EXPECT_EQ(nr.OldValue().toInt(), 3);
    table->Edit();
    nr.SetAsInteger(9);
    EXPECT_EQ(nr.OldValue().toInt(), 3);
    EXPECT_EQ(nr.AsInteger(), 9);
    table->Post();
    EXPECT_EQ(nr.OldValue().toInt(), 9);
    table->Append();
    nr.SetAsInteger(4);
    EXPECT_FALSE(nr.OldValue().isValid());
    table->Cancel();
}

TEST(DataSet, ANewRecordCountsOncePostedAndCancellingItScrollsBack)
{
    auto table = MakeTable(threeRows);
    table->SetRecNo(2);
    QStringList events;
    table->BeforeScroll = [&](TDataSet&) { events << "BeforeScroll"; };
    table->AfterScroll = [&](TDataSet& d) { events << "AfterScroll:" + d.FieldByName("Cod").AsString(); };
    table->Insert();
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(table->InsertRow(), 1);
    table->FieldByName("Cod").SetAsString("N");
    table->Cancel();
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(events, QStringList({"BeforeScroll", "AfterScroll:", "BeforeScroll", "AfterScroll:B"}));

    table->Append();
    table->FieldByName("Cod").SetAsString("N");
    EXPECT_EQ(table->RecordCount(), 3);
    table->Post();
    EXPECT_EQ(table->RecordCount(), 4);
    EXPECT_EQ(table->InsertRow(), -1);

    auto empty = MakeTable({});
    empty->Append();
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_FALSE(empty->IsEmpty()) << "a record being inserted is something to show";
    empty->Cancel();
}

TEST(DataSet, FilterAndPostThatChangeTheCurrentRecordScroll)
{
    auto table = MakeTable(threeRows);
    table->SetRecNo(2);
    QStringList scrolls;
    table->AfterScroll = [&](TDataSet& d) { scrolls << d.FieldByName("Cod").AsString(); };
    table->SetIndexFieldNames("Nr"); // B stays current
    EXPECT_TRUE(scrolls.isEmpty());
    table->SetFilter("Cod <> 'B'");
    table->SetFiltered(true);
    EXPECT_EQ(scrolls, QStringList {"C"});
    table->Edit();
    table->FieldByName("Cod").SetAsString("B"); // hidden by the filter once posted
    table->Post();
    EXPECT_EQ(scrolls, QStringList({"C", "A"}));
}

TEST(DataSet, PostsAndDeletesTellViewsWhichRowsMoved)
{
    auto table = MakeTable(threeRows);
    table->SetIndexFieldNames("Cod");
    std::vector<std::pair<TDataEvent, TRowMove>> seen;
    table->AddDataObserver([&](TDataEvent e) {
        if (e == TDataEvent::RecordPosted || e == TDataEvent::RecordDeleted)
            seen.emplace_back(e, table->LastRowMove());
    });
    table->First();
    table->Edit();
    table->FieldByName("Cod").SetAsString("Z"); // A moves to the end
    table->Post();
    table->Insert(); // before Z, sorted to the start
    table->FieldByName("Cod").SetAsString("0");
    table->Post();
    table->Delete();
    ASSERT_EQ(seen.size(), 3u);
    auto same = [](const TRowMove& a, TRowMove b) {
        return a.From == b.From && a.To == b.To && a.Inserted == b.Inserted;
    };
    EXPECT_TRUE(same(seen[0].second, {0, 2, false}));
    EXPECT_TRUE(same(seen[1].second, {2, 0, true}));
    EXPECT_EQ(seen[2].first, TDataEvent::RecordDeleted);
    EXPECT_TRUE(same(seen[2].second, {0, -1, false}));
}

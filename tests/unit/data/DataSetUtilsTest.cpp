#include "shared/data/DataSetUtils.h"
#include "platform/dataset/DataSetError.h"
#include "shared/data/Checksum.h"
#include "shared/data/KVClientDataSet.h"
#include "support/DataSetTestSupport.h"

#include <gtest/gtest.h>

using namespace vitralo;
using vitralo::testing::Column;
using vitralo::testing::MakeTable;

namespace {

std::unique_ptr<TKVClientDataSet> KeyedTable()
{
    auto table = std::make_unique<TKVClientDataSet>("cdsChei");
    table->FieldDefs().Add("Cod", ftWideString, 10, true);
    table->FieldDefs().Add("Nume", ftWideString, 20);
    table->CreateDataSet();
    table->KV_AddIndex("Cheie", "Cod", ixUnique, "", "", 0);
    table->Append();
    table->FieldByName("Cod").SetAsString("A");
    table->Post();
    return table;
}

} // namespace

TEST(PostWithKeyViolationText, KeyViolationBecomesAPlainExceptionWithTheFixedText)
{
    auto table = KeyedTable();
    table->Append();
    table->FieldByName("Cod").SetAsString("A");
    try {
        PostWithKeyViolationText(*table);
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Key violation.");
        EXPECT_EQ(dynamic_cast<const EDatabaseError*>(&error), nullptr);
    }
    EXPECT_EQ(table->State(), dsInsert);

    // Any other failure keeps its class and text.
    table->FieldByName("Cod").Clear();
    EXPECT_THROW(PostWithKeyViolationText(*table), EDatabaseError);

    // Through the folder cache the file name leads every message.
    table->SetCache_FileName("Chei.cds");
    try {
        PostWithKeyViolationText(*table);
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Chei.cds: Field 'Cod' must have a value");
    }
    table->FieldByName("Cod").SetAsString("A");
    try {
        PostWithKeyViolationText(*table);
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Chei.cds: Key violation.");
    }
    table->FieldByName("Cod").SetAsString("B");
    PostWithKeyViolationText(*table);
    EXPECT_EQ(table->State(), dsBrowse);

    // Browse state and a closed dataset: nothing happens.
    int posts = 0;
    table->BeforePost = [&posts](TDataSet&) { ++posts; };
    PostWithKeyViolationText(*table);
    table->Close();
    PostWithKeyViolationText(*table);
    EXPECT_EQ(posts, 0);
}

TEST(PostWithKeyViolationText, EngineCodesJoinThroughIsKeyViolation)
{
    // An engine that reports its own error for a duplicate key.
    class TCodedEngine : public TMemDataSet {
    public:
        bool IsKeyViolation(const std::exception& error) const override
        {
            return ExceptionMessage(error).contains("UNIQUE constraint failed");
        }
    };
    TCodedEngine table;
    table.FieldDefs().Add("Cod", ftInteger);
    table.CreateDataSet();
    table.BeforePost = [](TDataSet&) { throw EDatabaseError("UNIQUE constraint failed: t.Cod"); };
    table.Append();
    table.FieldByName("Cod").SetAsInteger(1);
    try {
        PostWithKeyViolationText(table);
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), KeyViolationText);
    }
}

TEST(DataSetUtils, EditIfNotEditingAndFieldAsBooleanDef)
{
    auto table = MakeTable({"X|Alfa|1", "|Beta|2"});
    EditIfNotEditing(*table);
    EXPECT_EQ(table->State(), dsEdit);
    EditIfNotEditing(*table); // already editing: no change
    table->Cancel();
    TMemDataSet flags;
    flags.FieldDefs().Add("B", ftBoolean);
    flags.CreateDataSet();
    flags.Append();
    flags.FieldByName("B").SetAsBoolean(true);
    flags.Post();
    EXPECT_TRUE(FieldAsBooleanDef(*table, "Cod", false));
    table->Next();
    EXPECT_FALSE(FieldAsBooleanDef(*table, "Cod", true));
    EXPECT_TRUE(FieldAsBooleanDef(*table, "Missing", true));
    EXPECT_TRUE(FieldAsBooleanDef(flags, "b", false));
    table->Close();
    EditIfNotEditing(*table); // closed: nothing
    EXPECT_EQ(table->State(), dsInactive);
}

TEST(EliminaNULL, ReplacesNullsOfTheListedFieldsOnce)
{
    auto table = MakeTable({"A||1|", "B|Beta||2.5", "C||3|1", "D|Delta|4|4"});
    table->SetRecNo(3);
    int scrolls = 0;
    table->AfterScroll = [&scrolls](TDataSet&) { ++scrolls; };
    std::vector<TDataEvent> events;
    table->AddDataObserver([&events](TDataEvent e) { events.push_back(e); });

    EXPECT_TRUE(EliminaNULL(*table, "Nume;Nr;;Pret;"));
    EXPECT_EQ(table->RecNo(), 3); // back on the record it started on
    EXPECT_EQ(scrolls, 1); // the handler ran once, afterwards
    EXPECT_FALSE(table->ControlsDisabled());
    EXPECT_EQ(events, std::vector<TDataEvent>({TDataEvent::DataSetChange}));
    EXPECT_EQ(Column(*table, "Nume"), QStringList({"", "Beta", "", "Delta"}));
    EXPECT_EQ(Column(*table, "Nr"), QStringList({"1", "0", "3", "4"}));
    EXPECT_EQ(Column(*table, "Pret"), QStringList({"0", "2.5", "1", "4"}));
    EXPECT_FALSE(table->FieldByName("Nume").IsNull());
    EXPECT_EQ(table->ChangeCount(), 3);

    EXPECT_FALSE(EliminaNULL(*table, "Nume;Nr"));
}

TEST(EliminaNULL, OtherTypesAreStillPostedAndAFailureRestoresTheDataset)
{
    auto table = MakeTable({"A|x|1||", "B|y|2||2024-01-01"});
    EXPECT_TRUE(EliminaNULL(*table, "Data"));
    EXPECT_EQ(table->ChangeCount(), 1);
    table->First();
    EXPECT_TRUE(table->FieldByName("Data").IsNull());

    int scrolls = 0;
    table->AfterScroll = [&scrolls](TDataSet&) { ++scrolls; };
    EXPECT_THROW(EliminaNULL(*table, "Nume;Lipsa"), EDatabaseError);
    EXPECT_FALSE(table->ControlsDisabled());
    ASSERT_TRUE(table->AfterScroll);
    table->Next();
    EXPECT_EQ(scrolls, 1);
}

TEST(DataSetUtils, CopyAndDuplicateRecords)
{
    auto source = MakeTable({"A|Alfa|1|2.5"});
    TMemDataSet target;
    target.FieldDefs().Add("NR", ftInteger);
    target.FieldDefs().Add("nume", ftWideString, 10);
    target.FieldDefs().Add("Extra", ftWideString, 10);
    target.CreateDataSet();
    CopyRecordWithOverrides(*source, target, {"Nr", 5, "Extra"});
    EXPECT_EQ(target.State(), dsBrowse);
    EXPECT_EQ(target.FieldByName("Nr").AsInteger(), 5);
    EXPECT_EQ(target.FieldByName("Nume").AsString(), "Alfa");
    EXPECT_TRUE(target.FieldByName("Extra").IsNull());
    EXPECT_THROW(CopyRecordWithOverrides(*source, target, {"Lipsa", 1}), EDatabaseError);
    target.Cancel();

    DuplicateCurrentRecord(*source, {"Nume", "Nou"});
    EXPECT_EQ(source->State(), dsInsert);
    EXPECT_EQ(source->FieldByName("Nume").AsString(), "Alfa"); // the copy has the old values
    source->Post();
    EXPECT_EQ(Column(*source, "Nume"), QStringList({"Nou", "Alfa"}));
}

TEST(DataSetUtils, BlobBytesWarnForOtherFields)
{
    TMemDataSet table("cdsSetari");
    table.FieldDefs().Add("ValBlob", ftBlob);
    table.FieldDefs().Add("ValAnsiStr", ftMemo);
    table.FieldDefs().Add("ValStr", ftWideString, 10);
    table.CreateDataSet();
    table.Append();
    const QByteArray bytes("\x00\x80\xff", 3);
    QString warning = "old";
    for (const char* name : {"ValBlob", "ValAnsiStr"}) {
        WriteBlobBytes(table.FieldByName(name), bytes, warning);
        EXPECT_TRUE(warning.isEmpty());
        QByteArray read;
        ReadBlobBytes(table.FieldByName(name), warning, read);
        EXPECT_EQ(read, bytes) << name;
    }
    WriteBlobBytes(table.FieldByName("ValStr"), "abc", warning);
    EXPECT_EQ(warning, "Pentru a evita problemele campul cdsSetari.ValStr trebuie sa fie binar (blob)!");
    QByteArray read;
    ReadBlobBytes(table.FieldByName("ValStr"), warning, read);
    EXPECT_EQ(read, "abc");
    EXPECT_FALSE(warning.isEmpty());
    WriteBlobBytes(table.FieldByName("ValBlob"), QByteArray(), warning);
    EXPECT_TRUE(table.FieldByName("ValBlob").IsNull());
}

TEST(Checksum, XorShiftVectors)
{
    const struct {
        QByteArray data;
        std::uint32_t expected;
    } cases[] = {
        {QByteArray(), 0},
        {QByteArray(4, '\0'), 0},
        {QByteArray("\x02\x00\x00\x00", 4), 1},
        {QByteArray("\x02\x00\x00\x00\x05", 5), 4},
        {QByteArray("abc"), 0x60},
        {QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff", 8), 0x40000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XorShiftChecksum(c.data.constData(), static_cast<std::size_t>(c.data.size())), c.expected)
            << c.data.toHex().toStdString();
        EXPECT_EQ(StreamChecksum(c.data), c.expected);
    }
}

TEST(XorKeyDecode, DecodesBigEndianTextAndDropsAnOddByte)
{
    const QString key = "Qm8r%Tz1!kW7#pL2=xN9$bD4)eJ5(a";
    const QString text = QString::fromUtf8("Parolă-ț1");
    QByteArray encoded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        encoded.append(static_cast<char>(text[i].unicode() >> 8));
        encoded.append(static_cast<char>(text[i].unicode() & 0xFF));
    }
    for (qsizetype i = 0; i < encoded.size(); ++i)
        encoded[i] = static_cast<char>(encoded[i] ^ key[i % key.size()].toLatin1());
    EXPECT_EQ(XorKeyDecode(encoded, key), text);
    EXPECT_EQ(XorKeyDecode(encoded + 'x', key), text);
    EXPECT_EQ(XorKeyDecode(QByteArray(), key), "");
    EXPECT_EQ(XorKeyDecodeFile("/nonexistent/Local.psw", key), "");
}

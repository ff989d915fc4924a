#include "ExchangeTestSupport.h"
#include "ScriptedChoosers.h"
#include "support/DataSetTestSupport.h"
#include "support/ScriptedUi.h"

#include "platform/dataset/DataSetError.h"
#include "platform/errors/Exception.h"
#include "platform/ini/MemIniFile.h"
#include "shared/exchange/DataSet2Excel.h"
#include "shared/exchange/ExchangeIniFolder.h"
#include "shared/exchange/ImportExcel.h"
#include "shared/exchange/WorkbookReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vitralo;
using namespace vitralo::testing;

namespace {

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override { CaleIniDataSet2Excel = Dir.path() + "/"; }
    void TearDown() override { CaleIniDataSet2Excel.clear(); }
    QString Workbook(const QList<QVariantList>& rows)
    {
        const QString path = Dir.filePath(QStringLiteral("foaie%1.xlsx").arg(++Workbooks));
        WriteWorkbook(path, rows);
        return path;
    }
    // Imports the workbook through the open dialog with every offered column ticked.
    int Import(
        TDataSet& table, const QString& file, const TImportRequest& request, ScriptedChoosers::Answer answer = {})
    {
        Prompt.AnswerFile(file);
        Choosers.Import(answer);
        return ImportDataSetFromExcel(table, request);
    }

    QTemporaryDir Dir;
    int Workbooks = 0;
    ScriptedUserPrompt Prompt;
    ScriptedChoosers Choosers;
};

TImportRequest KeyedOn(const QString& keys, bool update = true, bool add = true)
{
    return {keys, QString(), QString(), false, update, add, true};
}

TImportRequest AppendOnly(const QString& excluded = {})
{
    return {QString(), QString(), excluded, true, false, true, true};
}

} // namespace

TEST_F(ImportTest, ASecondRowRepeatingTheHeaderIsSkipped)
{
    struct Case {
        QList<QVariantList> rows;
        QStringList codes;
    };
    const Case cases[] = {
        {{{"Cod", "Nume"}, {"Cod", "Nume"}, {"A", "a"}}, {"A"}},
        {{{"Cod", "Nume"}, {"Cod", "Alt"}, {"A", "a"}}, {"Cod", "A"}},
        {{{"Cod", "Nume"}}, {}},
        {{{"Cod", "Nume"}, {"A"}}, {"A"}},
    };
    for (const Case& c : cases) {
        auto table = MakeTable({});
        EXPECT_EQ(Import(*table, Workbook(c.rows), AppendOnly()), c.codes.size());
        EXPECT_EQ(Column(*table, "Cod"), c.codes);
    }
}

TEST_F(ImportTest, FoundKeysUpdateEveryRecordCarryingThemAndAreNeverAppended)
{
    const QString file = Workbook({{"Cod", "Nume", "Nr"}, {"A", "nou", 10}, {"C", "c", 30}});
    for (const bool update : {true, false}) {
        SCOPED_TRACE(update);
        auto table = MakeTable({"A|vechi|1", "B|b|2", "A|vechi2|3"});
        table->SetIndexFieldNames("Nr");
        const int count = Import(*table, file, KeyedOn("Cod", update));
        EXPECT_EQ(count, update ? 3 : 1);
        EXPECT_EQ(table->IndexFieldNames(), "Nr") << "the dataset's own order is kept";
        table->SetIndexFieldNames("");
        EXPECT_EQ(Column(*table, "Cod"), (QStringList {"A", "B", "A", "C"}));
        EXPECT_EQ(Column(*table, "Nume"),
            update ? (QStringList {"nou", "b", "nou", "c"}) : (QStringList {"vechi", "b", "vechi2", "c"}));
        EXPECT_EQ(
            Column(*table, "Nr"), update ? (QStringList {"10", "2", "10", "30"}) : (QStringList {"1", "2", "3", "30"}));
    }
}

TEST_F(ImportTest, KeyFieldsAreNotWrittenOnUpdateAndUntickedColumnsAreLeftAlone)
{
    auto table = MakeTable({"a|vechi|1"});
    const QString file = Workbook({{"Cod", "Nume", "Nr"}, {"a", "nou", 5}});
    EXPECT_EQ(Import(*table, file, KeyedOn("cod"), {.ticked = QStringList {"Cod", "Nr"}}), 1);
    EXPECT_EQ(Column(*table, "Nume"), QStringList {"vechi"});
    EXPECT_EQ(Column(*table, "Nr"), QStringList {"5"});
    EXPECT_TRUE(Ticked(Choosers.importShown.back().Items).contains("Cod")) << "keys start ticked";
}

TEST_F(ImportTest, RenumberedKeysTakeTheFirstFreeNumber)
{
    auto table = MakeTable({"Z|z|1", "0|zero|2"});
    const QString file = Workbook({{"Cod", "Nume"}, {"Y", "unu"}, {"Y", "doi"}, {QVariant(), "trei"}, {"Z", "patru"}});
    TImportRequest request = KeyedOn("Cod", false, true);
    request.RenumberedFieldNames = "Cod;";
    EXPECT_EQ(Import(*table, file, request), 3);
    EXPECT_EQ(Column(*table, "Cod"), (QStringList {"Z", "0", "Y", "1", "2"}));
    EXPECT_EQ(Column(*table, "Nume"), (QStringList {"z", "zero", "unu", "doi", "trei"}));
}

TEST_F(ImportTest, ACellThatCannotBeTakenCancelsItsRecordAndNamesTheCell)
{
    struct Case {
        QList<QVariantList> rows;
        TImportRequest request;
        QString message;
        QStringList names;
    };
    const Case cases[] = {
        {{{"Cod", "Nume", "Data"}, {"N", "bun", QDate(2024, 1, 2)}, {"M", "rau", "12.03.2024"}}, AppendOnly(),
            "Cell C3: Could not convert variant of type (UnicodeString) into type (Date)", {"vechi", "bun"}},
        {{{"Cod", "Pret", "Nume"}, {"M", "abc", "rau"}}, AppendOnly(),
            "Cell B2: 'abc' is not a valid floating point value", {"vechi"}},
        {{{"Cod", "Nume", "Pret"}, {"A", "rau", "x"}}, KeyedOn("Cod"),
            "Cell C2: 'x' is not a valid floating point value", {"vechi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        auto table = MakeTable({"A|vechi|1|2.5"});
        try {
            Import(*table, Workbook(c.rows), c.request);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_EQ(table->State(), dsBrowse) << "the record being filled is cancelled";
        EXPECT_FALSE(table->ControlsDisabled());
        EXPECT_EQ(Column(*table, "Nume"), c.names) << "records posted before stay";
        EXPECT_EQ(Column(*table, "Pret"), QStringList {"2.5"} + QStringList(c.names.size() - 1, "<null>"));
    }
}

TEST_F(ImportTest, ConversionErrorsOfTheDataSetKeepTheirClass)
{
    TMemDataSet table("cdsMic");
    table.FieldDefs().Add("Cod", ftWideString, 5);
    table.FieldDefs().Add("Mic", ftSmallint);
    table.CreateDataSet();
    const QString file = Workbook({{"Cod", "Mic"}, {"A", 1}, {"B", "doi"}});
    try {
        Import(table, file, AppendOnly());
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().startsWith("Cell B3: ")) << error.Message().toStdString();
    }
    EXPECT_EQ(Column(table, "Cod"), QStringList {"A"});
}

TEST_F(ImportTest, DateColumnsTakeDatesNumbersAndNullForZeroOrEmpty)
{
    auto table = MakeTable({});
    const QString file = Workbook({{"Cod", "Data"}, {"a", QDateTime(QDate(2024, 3, 1), QTime(6, 0))}, {"b", 45000},
        {"c", "0"}, {"d", "0.0"}, {"e", QVariant()}});
    EXPECT_EQ(Import(*table, file, AppendOnly()), 5);
    EXPECT_EQ(
        Column(*table, "Data"), (QStringList {"2024-03-01 06:00:00", "2023-03-15", "<null>", "<null>", "<null>"}));
}

TEST_F(ImportTest, CancellingTheChooserChangesNothing)
{
    const QString file = Workbook({{"Cod", "Nume"}, {"A", "a"}});
    for (const TImportRequest& request : {KeyedOn("Cod"), AppendOnly()}) {
        auto table = MakeTable({"B|b"});
        EXPECT_EQ(Import(*table, file, request, {.ok = false}), 0);
        EXPECT_EQ(Column(*table, "Cod"), QStringList {"B"});
        EXPECT_FALSE(table->ControlsDisabled());
    }
    EXPECT_FALSE(QFile::exists(Dir.filePath("ImportExcel.ini")));

    auto table = MakeTable({});
    Prompt.CancelInput();
    EXPECT_EQ(ImportDataSetFromExcel(*table, AppendOnly()), 0);
    EXPECT_EQ(Choosers.importShown.size(), 2u);
}

TEST_F(ImportTest, WithoutItsKeysInTheSheetTheImportDoesNothing)
{
    const QString file = Workbook({{"Cod", "Nume"}, {"A", "a"}});
    for (const QString& keys : {QString("Nr"), QString("Cod;Nr"), QString()}) {
        auto table = MakeTable({});
        EXPECT_EQ(Import(*table, file, KeyedOn(keys)), 0) << keys.toStdString();
        EXPECT_EQ(table->RecordCount(), 0);
    }
}

TEST_F(ImportTest, AppendOnlyImportOffersNeitherExcludedFieldsNorTheUpdateChoice)
{
    auto table = MakeTable({});
    const QString file = Workbook({{"Nr", "Cod", "Necunoscut", "Nume", "Pret"}, {7, "A", "x", "a", 1.5}});
    TImportRequest request = AppendOnly(" nr ;IDCom;Fisier");
    request.DefaultTick = false;
    TMemIniFile ini(Dir.filePath("ImportExcel.ini"));
    ini.WriteBool("cdsTest", "Pret", true);
    ini.UpdateFile();

    EXPECT_EQ(Import(*table, file, request), 1);
    const TImportColumnsChoice& shown = Choosers.importShown.back();
    EXPECT_EQ(Captions(shown.Items), (QStringList {"Cod", "Nume", "Pret"}));
    EXPECT_EQ(Ticked(shown.Items), QStringList {"Pret"}) << "remembered tick, else the default";
    EXPECT_FALSE(shown.All);
    EXPECT_FALSE(shown.OptionsEnabled);
    EXPECT_FALSE(shown.Update);
    EXPECT_TRUE(shown.Add);
    EXPECT_EQ(Column(*table, "Nr"), QStringList {"<null>"}) << "excluded columns are not imported";
    EXPECT_EQ(Column(*table, "Cod"), QStringList {"<null>"});
    EXPECT_EQ(Column(*table, "Pret"), QStringList {"1.5"});

    TMemIniFile written(Dir.filePath("ImportExcel.ini"));
    EXPECT_FALSE(written.ReadBool("cdsTest", "Cod", true));
    EXPECT_TRUE(written.ReadBool("cdsTest", "Pret", false));
    EXPECT_FALSE(written.ValueExists("cdsTest", "Nr"));
}

TEST_F(ImportTest, TheXlsFixtureIsImported)
{
    TMemDataSet table("cdsXls");
    table.FieldDefs().Add("Cod", ftWideString, 10);
    table.FieldDefs().Add("Denumire", ftWideString, 30);
    table.FieldDefs().Add("Pret", ftFloat);
    table.FieldDefs().Add("Data", ftDate);
    table.CreateDataSet();
    EXPECT_EQ(Import(table, VITRALO_TEST_DATA_DIR "/exchange/import.xls", AppendOnly()), 3);
    EXPECT_EQ(Column(table, "Cod"), (QStringList {"A1", "B2", "42"}));
    EXPECT_EQ(Column(table, "Denumire"), (QStringList {"Geam float", QString::fromUtf8("Ţiglă ă"), "cod numeric"}));
    EXPECT_EQ(Column(table, "Pret"), (QStringList {"12.5", "7", "<null>"}));
    EXPECT_EQ(Column(table, "Data"), (QStringList {"2024-03-01", "<null>", "<null>"}));
}

TEST_F(ImportTest, AnExportedWorkbookComesBackWhole)
{
    auto source = MakeArticles();
    Prompt.AnswerFile(Dir.filePath("articole.xlsx"));
    Choosers.Export({.ticked = QStringList {
                         "Cod articol", "Nr", "Pret", "Bcd", "Valoare", "Mic", "Data", "Zi", "Nota", "Poza", "Activ"}});
    ExportDataSetToExcel(*source);

    auto copy = MakeArticles();
    copy->EmptyDataSet();
    EXPECT_EQ(Import(*copy, Dir.filePath("articole.xlsx"), AppendOnly()), 2);
    for (int i = 0; i < source->FieldCount(); ++i) {
        const QString name = source->Fields(i).FieldName();
        EXPECT_EQ(Column(*copy, name), Column(*source, name)) << name.toStdString();
    }
}

TEST(ExcelColumnLetters, FollowTheSpreadsheetNames)
{
    const std::pair<int, const char*> cases[] = {
        {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [column, letters] : cases)
        EXPECT_EQ(ExcelColumnLetters(column), letters) << column;
}

TEST(SplitFieldNames, DropsOnlyAnEmptyLastPiece)
{
    EXPECT_EQ(SplitFieldNames("A;;B;"), (QStringList {"A", "", "B"}));
    EXPECT_EQ(SplitFieldNames(""), QStringList {});
    EXPECT_EQ(SplitFieldNames(";"), QStringList {""});
}

namespace {

// A dataset that is no client dataset: searched by locating, in its own order.
class TPlainDataSet : public TDataSet {
public:
    TPlainDataSet() : TDataSet("qryPlain")
    {
        FieldDefs().Add("Cod", ftWideString, 10);
        FieldDefs().Add("Nume", ftWideString, 20);
    }

protected:
    void InternalOpen() override { }
};

} // namespace

TEST_F(ImportTest, OtherDataSetsAreSearchedByLocating)
{
    TPlainDataSet table;
    table.Open();
    for (const char* code : {"A", "B", "A"}) {
        table.Append();
        table.FieldByName("Cod").SetValue(code);
        table.FieldByName("Nume").SetValue("vechi");
        table.Post();
    }
    const QString file = Workbook({{"Cod", "Nume"}, {"A", "nou"}, {"C", "c"}});
    EXPECT_EQ(Import(table, file, KeyedOn("Cod")), 2);
    EXPECT_EQ(table.IndexFieldNames(), "");
    EXPECT_EQ(Column(table, "Cod"), (QStringList {"A", "B", "A", "C"}));
    EXPECT_EQ(Column(table, "Nume"), (QStringList {"nou", "vechi", "vechi", "c"}))
        << "only the located record and its neighbours with the same key are updated";
}

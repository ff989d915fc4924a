#include "ExchangeTestSupport.h"
#include "ScriptedChoosers.h"
#include "support/ScriptedUi.h"

#include "platform/errors/Exception.h"
#include "platform/ini/MemIniFile.h"
#include "shared/exchange/DataSet2Excel.h"
#include "shared/exchange/ExchangeIniFolder.h"
#include "shared/exchange/WorkbookReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vitralo;
using namespace vitralo::testing;

namespace {

const QStringList AllCaptions {
    "Cod articol", "Nr", "Pret", "Bcd", "Valoare", "Mic", "Data", "Zi", "Nota", "Poza", "Activ"};

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { CaleIniDataSet2Excel = Dir.path() + "/"; }
    void TearDown() override { CaleIniDataSet2Excel.clear(); }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    QByteArray IniBytes() const
    {
        QFile file(Path("DataSet2Excel.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
    ScriptedUserPrompt Prompt;
    ScriptedChoosers Choosers;
};

TEST_F(ExportTest, AWorkbookThatCannotBeWrittenIsNamedWithTheReasonInRomanian)
{
    auto table = MakeArticles();
    ASSERT_TRUE(QDir(Dir.path()).mkdir("dosar.xlsx"));
    QFile plain(Path("fisier"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        QString chosen;
        const char* reason;
    } cases[] = {
        {Path("lipsa/b.xlsx"), "folderul nu exista"},
        {Path("dosar.xlsx"), "in locul fisierului este un folder"},
        {Path("fisier/b.xlsx"), "in locul folderului este un fisier"},
    };
    for (const auto& c : cases) {
        Prompt.AnswerFile(c.chosen);
        Choosers.Export({.ticked = QStringList {"Nr"}});
        try {
            ExportDataSetToExcel(*table);
            ADD_FAILURE() << c.chosen.toStdString();
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "Fisierul \"" + c.chosen + "\" nu poate fi creat: " + c.reason + ".");
        }
    }
    EXPECT_TRUE(QDir(Path("dosar.xlsx")).isEmpty());
    EXPECT_TRUE(QDir(Dir.path()).entryList({".*.xlsx.*"}, QDir::Files | QDir::Hidden).isEmpty()) << "no temporary left";
}

} // namespace

TEST_F(ExportTest, WorkbookHoldsTheCellsFormatsAndPageSetup)
{
    auto table = MakeArticles();
    int afterScroll = 0;
    bool controlsOffDuringExport = false;
    table->AfterScroll = [&](TDataSet& dataSet) {
        ++afterScroll;
        controlsOffDuringExport |= dataSet.ControlsDisabled();
    };
    Prompt.AnswerFile(Path("plan.xls"));
    Choosers.Export({.ticked = AllCaptions});

    ExportDataSetToExcel(*table);

    EXPECT_EQ(Prompt.Calls().at(0).filter, "Excel (*.xls, *.xlsx)|*.xls;*.xlsx");
    EXPECT_EQ(afterScroll, 1) << "detached during the export, called once at the end";
    EXPECT_FALSE(table->ControlsDisabled());
    EXPECT_EQ(table->RecNo(), table->RecordCount()) << "the cursor is left on the last record";

    const QString file = Path("plan.xls.xlsx");
    ASSERT_TRUE(QFile::exists(file));
    const auto sheet = ReadXlsxFirstSheet(file);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->RowCount(), 3);
    EXPECT_EQ(sheet->ColCount(), 11);
    QStringList header;
    for (int col = 1; col <= 11; ++col)
        header << sheet->CellText(1, col);
    EXPECT_EQ(header.join(","), "Cod,Nr,Pret,Bcd,Valoare,Mic,Data,Zi,Nota,Poza,Activ") << "field names, not labels";

    struct Expected {
        int col;
        TCellKind kind;
        QVariant value;
    };
    const Expected full[] = {
        {1, TCellKind::Text, QString::fromUtf8("Ş-1")},
        {2, TCellKind::Number, 7.0},
        {3, TCellKind::Number, 12.5},
        {4, TCellKind::Number, 0.25},
        {5, TCellKind::Text, "1234.5"},
        {6, TCellKind::Text, "3"},
        {7, TCellKind::Date, 45352.75},
        {8, TCellKind::Date, 44928.0},
        {9, TCellKind::Text, QString::fromUtf8("o notă lungă")},
        {11, TCellKind::Text, "True"},
    };
    for (const Expected& e : full) {
        SCOPED_TRACE(e.col);
        EXPECT_EQ(sheet->Cell(2, e.col).Kind, e.kind);
        EXPECT_EQ(sheet->CellValue(2, e.col), e.value);
    }
    const QStringList lines = sheet->CellText(2, 10).split("\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(QByteArray::fromBase64(lines.join("").toLatin1()), ArticlePicture());
    for (int col = 2; col <= 11; ++col)
        EXPECT_EQ(sheet->Cell(3, col).Kind, TCellKind::Empty) << "Null leaves the cell empty, column " << col;

    const QByteArray xml = ZipPart(file, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains(R"(<pageMargins left="0.4" right="0.4" top="0.4" bottom="0.4" header="0" footer="0"/>)"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(<pageSetup paperSize="9")"));
    EXPECT_TRUE(ZipPart(file, "xl/styles.xml").contains(R"(formatCode="DD/MM/YYYY")"));
    EXPECT_TRUE(xml.contains(lines[0].toLatin1() + "_x000D_\n")) << xml.toStdString()
        << "MIME lines end in CR LF, the CR escaped in the XML";

    // Fitted widths: 1.1 times the longest text; the memo column only to its header.
    const QRegularExpression cols(R"RX(<col min="(\d+)" max="\d+" width="([\d.]+)")RX");
    QMap<int, double> widths;
    for (const auto& match : cols.globalMatch(QString::fromUtf8(xml)))
        widths[match.captured(1).toInt()] = match.captured(2).toDouble();
    // (the library stores widths in whole pixels, hence the tolerance)
    EXPECT_NEAR(widths.value(1), 4 * 1.1, 1);
    EXPECT_NEAR(widths.value(9), 4 * 1.1, 1) << "memo column: the header 'Nota', not its 12-character text";
    EXPECT_NEAR(widths.value(10), 76 * 1.1, 1);
}

TEST_F(ExportTest, FileNamesGetTheXlsxExtensionUnlessTheyHaveIt)
{
    const std::pair<QString, QString> cases[] = {
        {"plan.xls", "plan.xls.xlsx"}, {"PLAN.XLSX", "PLAN.XLSX"}, {"plan", "plan.xlsx"}};
    for (const auto& [chosen, written] : cases) {
        auto table = MakeArticles();
        Prompt.AnswerFile(Path(chosen));
        Choosers.Export({.ticked = QStringList {"Nr"}});
        ExportDataSetToExcel(*table);
        EXPECT_TRUE(QFile::exists(Path(written))) << written.toStdString();
    }
}

TEST_F(ExportTest, TicksAreRememberedPerDataSetAndACancelledChooserWritesNothing)
{
    auto table = MakeArticles();
    Prompt.AnswerFile(Path("a.xlsx"));
    Choosers.Export({.ticked = QStringList {"Cod articol", "Pret"}, .dbf = false});
    ExportDataSetToExcel(*table);
    TMemIniFile ini(Path("DataSet2Excel.ini"));
    EXPECT_TRUE(ini.ReadBool("cdsArticole", "Cod articol", false)) << "keyed by display label";
    EXPECT_FALSE(ini.ReadBool("cdsArticole", "Nr", true));
    EXPECT_TRUE(ini.ValueExists("cdsArticole", "swDBF"));
    const QByteArray saved = IniBytes();

    Prompt.AnswerFile(Path("b.xlsx"));
    Choosers.Export({.ok = false});
    ExportDataSetToExcel(*table);
    EXPECT_EQ(Ticked(Choosers.exportShown.back().Items), (QStringList {"Cod articol", "Pret"}));
    EXPECT_FALSE(Choosers.exportShown.back().All);
    EXPECT_EQ(IniBytes(), saved);
    EXPECT_FALSE(QFile::exists(Path("b.xlsx")));

    Prompt.AnswerFile(Path("c.xlsx"));
    Choosers.Export({.ticked = QStringList {}});
    ExportDataSetToExcel(*table);
    EXPECT_FALSE(QFile::exists(Path("c.xlsx"))) << "no column: nothing written";

    Prompt.CancelInput();
    ExportDataSetToExcel(*table);
    table->Close();
    ExportDataSetToExcel(*table);
    EXPECT_EQ(Choosers.exportShown.size(), 3u) << "a cancelled save dialog or a closed dataset shows no chooser";
}

TEST_F(ExportTest, ADataSetWithoutNameIsExportedAsNoName)
{
    auto table = MakeArticles();
    table->SetName("");
    Prompt.AnswerFile(Path("a.xlsx"));
    Choosers.Export({.ticked = QStringList {"Nr"}});
    ExportDataSetToExcel(*table);
    EXPECT_EQ(table->Name(), "NoName");
    EXPECT_TRUE(TMemIniFile(Path("DataSet2Excel.ini")).ReadBool("NoName", "Nr", false));
}

TEST(DbfExportNames, AreCutUpperCasedValidAndNumberedOnClashes)
{
    const std::pair<QStringList, QStringList> cases[] = {
        {{"Denumire_Articol1", "Denumire_Articol2"}, {"DENUMIRE_A", "DENUMIRE_1"}},
        {{"Cod", "COD", "cod"}, {"COD", "CO1", "CO2"}},
        {{"Cod Mag", "Pret,Net", "Ţară\"x"}, {"COD_MAG", "PRET_NET", "TARA_X"}},
        {{"A", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a"},
            {"A", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const auto& [fields, names] : cases)
        EXPECT_EQ(DbfExportNames(fields), names) << fields.join(',').toStdString();
}

TEST_F(ExportTest, DbaseBranchWritesAClientDataSetBesideTheNameAndStartsTheConverter)
{
    TMemDataSet table("cdsLung");
    table.FieldDefs().Add("Denumire_Articol1", ftWideString, 20);
    table.FieldDefs().Add("Denumire_Articol2", ftInteger);
    table.FieldDefs().Add("Cod Mag", ftWideString, 5);
    table.CreateDataSet();
    for (int i = 1; i <= 2; ++i) {
        table.Append();
        table.Fields(0).SetValue(QStringLiteral("articol %1").arg(i));
        table.Fields(1).SetValue(i * 10);
        table.Fields(2).SetValue("m");
        table.Post();
    }
    ScriptedShell shell;
    Prompt.AnswerFile(Path("plan nou, v2.xls"));
    Choosers.Export({.ticked = QStringList {"Denumire_Articol1", "Denumire_Articol2", "Cod Mag"}, .dbf = true});

    ExportDataSetToExcel(table);

    EXPECT_FALSE(QFile::exists(Path("plan nou, v2.xls.xlsx"))) << "no workbook in the dBase branch";
    const QString cds = Path("plan nou, v2.xls.cds");
    ASSERT_EQ(shell.Calls().size(), 1u);
    const auto& call = shell.Calls()[0];
    EXPECT_EQ(call.kind, ScriptedShell::Kind::StartDetached);
    EXPECT_EQ(call.program, QCoreApplication::applicationDirPath() + "/lentrix");
    EXPECT_EQ(call.arguments, (QStringList {cds, "DENUMIRE_A,DENUMIRE_1,COD_MAG"}));
    EXPECT_TRUE(call.workingDirectory.isEmpty());
    EXPECT_TRUE(TMemIniFile(Path("DataSet2Excel.ini")).ReadBool("cdsLung", "swDBF", false));

    TMemDataSet written;
    written.LoadFromFile(cds);
    ASSERT_EQ(written.FieldCount(), 3);
    EXPECT_EQ(written.Fields(1).FieldName(), "DENUMIRE_1");
    EXPECT_EQ(written.Fields(1).DataType(), ftInteger);
    EXPECT_EQ(written.Fields(0).Size(), 20);
    EXPECT_EQ(written.RecordCount(), 2);
    written.Last();
    EXPECT_EQ(written.FieldByName("DENUMIRE_A").AsString(), "articol 2");
    EXPECT_EQ(written.FieldByName("DENUMIRE_1").AsInteger(), 20);
}

TEST_F(ExportTest, AConverterThatCannotStartIsReportedAndTheDataSetIsRestored)
{
    auto table = MakeArticles();
    int afterScroll = 0;
    table->AfterScroll = [&](TDataSet&) { ++afterScroll; };
    ScriptedShell shell;
    shell.startsSucceed = false;
    Prompt.AnswerFile(Path("a.xlsx"));
    Choosers.Export({.ticked = QStringList {"Nr"}, .dbf = true});
    EXPECT_THROW(ExportDataSetToExcel(*table), Exception);
    EXPECT_EQ(afterScroll, 1);
    EXPECT_FALSE(table->ControlsDisabled());
    EXPECT_TRUE(table->AfterScroll);

    Prompt.AnswerFile(Path("lipsa/b.xlsx"));
    Choosers.Export({.ticked = QStringList {"Nr"}});
    EXPECT_THROW(ExportDataSetToExcel(*table), Exception) << "a workbook that cannot be created";
    EXPECT_EQ(afterScroll, 2);
    EXPECT_FALSE(table->ControlsDisabled());
}

/*
 * Exercises the export of consumption rows to a file that a separate converter program then turns
 * into a dBase table. The rows go into the module's consumption dataset, ExportaConsum writes the
 * visible ones to a .cds file in the configured folder, and the scripted shell records the program
 * start instead of performing it. The tests read the file back field by field, or check that a
 * failure gives its exact message and leaves no file and no started program. The last test runs
 * the recorded command for real and inspects the table it produces.
 */
#include "app/reports/ExportConsum.h"
#include "datamodel/cds/DateGeamCDS.h"
#include "platform/errors/Exceptions.h"
#include "support/ReportTestSupport.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

// One consumption row with the given product, position, code, name and quantity.
void AddRow(TDataSet& consum, const QString& produs, int pozitie, const QString& cod, const QString& nume,
    double cantitate, double pret = 1.5)
{
    // Append opens a new record and Post stores it, so the fields have to be set between the two.
    // The product values are the same for all rows: 3 pieces with an area of 0.5, which the SupTP
    // check relies on.
    consum.Append();
    consum.FieldByName("FisierCom").SetAsString("1203 Pop");
    consum.FieldByName("Pozitie").SetAsInteger(pozitie);
    consum.FieldByName("Produs").SetAsString(produs);
    consum.FieldByName("Cod_Mag").SetAsString(cod);
    consum.FieldByName("Denumire").SetAsString(nume);
    consum.FieldByName("UM").SetAsString("mp");
    consum.FieldByName("Cantitate").SetAsFloat(cantitate);
    consum.FieldByName("PretCuTaxe").SetAsFloat(pret);
    consum.FieldByName("DenTermopan").SetAsString("4-16-4");
    consum.FieldByName("Produs_CodInternCom").SetAsString("CI7");
    consum.FieldByName("Produs_Cod").SetAsString("P1");
    consum.FieldByName("Produs_Descriere").SetAsString("Fereastra");
    consum.FieldByName("Produs_Cantitate").SetAsInteger(3);
    consum.FieldByName("Produs_Suprafata").SetAsFloat(0.5);
    consum.Post();
}

// GoogleTest builds a new fixture for each test, so the folder, the rows, the settings and the
// recorded shell calls start fresh and a test can demand an empty folder.
class ExportConsumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The path ends in a backslash, as a Windows setting would, while the expected file name
        // uses "/". The export therefore has to convert the separators.
        Setari.Format.Path = Dir.path() + "\\";
    }
    QTemporaryDir Dir;
    TDateGeamCDS Module;
    TSetariExportConsum Setari;
    ScriptedShell Shell;
};

TEST(ExportConsumRules, PositionRoundingAndFileNames)
{
    struct Pos {
        const char* produs;
        int pozitie;
        int marime;
        const char* expected;
    };
    // Arguments are product, position and field size. At sizes up to 10 the result is the
    // product's first letter plus the number, and when that is too long the right end is kept:
    // G12345 in 3 characters gives 345. At 20 and 25 the product name itself is used, cut on the
    // right. An empty product leaves the bare number.
    const Pos positions[] = {
        {"Geam 4", 12, 10, "G12"},
        {"Geam 4", 12345, 3, "345"}, // the letter is lost first
        {"Geam 4", 12345, 6, "G12345"},
        {"", 7, 10, "7"},
        {"Pozitia unu cu nume lung", 12, 20, "Pozitia unu cu nume "},
        {"Scurt", 12, 25, "Scurt"},
        {"Geam", 12, 0, ""},
    };
    for (const Pos& p : positions)
        EXPECT_EQ(PozitieExport(p.produs, p.pozitie, p.marime), p.expected) << p.produs << " " << p.marime;

    // The first two values are exact in binary, so they are true ties and go to the even digit:
    // 62.5 thousandths become 62, and 187.5 become 188.
    EXPECT_DOUBLE_EQ(RotunjireTreiZecimale(0.0625), 0.062);
    EXPECT_DOUBLE_EQ(RotunjireTreiZecimale(0.1875), 0.188);
    EXPECT_DOUBLE_EQ(RotunjireTreiZecimale(2.0004), 2.0);

    // Path separators, control characters and a pair of dots each turn into one underscore, so
    // "../../" yields four and the name cannot leave the export folder. Spaces stay.
    EXPECT_EQ(NumeFisierExport("1203 Pop"), "1203 Pop");
    EXPECT_EQ(NumeFisierExport("../../etc/passwd"), "____etc_passwd");
    EXPECT_EQ(NumeFisierExport("a\\b\tc\nd"), "a_b_c_d");
    EXPECT_EQ(NumeFisierExport(".."), "_");
}

TEST_F(ExportConsumTest, WritesTheThirteenFieldsAndStartsTheConverter)
{
    TDataSet& consum = Module.cdsConsum;
    // This row sits on the limits: a code of exactly 15 characters, a name 10 over its 60, and a
    // quantity that is a rounding tie.
    AddRow(consum, "Geam 4", 12, "COD-0123456789A", QString(70, u'n'), 0.0625);
    AddRow(consum, "Geam 4", 13, "X", "Y", 0.1875, 2.0005);
    // Position 13 is hidden by the filter and must not reach the file, although it is in the
    // dataset.
    consum.SetFilter("Pozitie=12");
    consum.SetFiltered(true);

    const QString file = ExportaConsum("1203/Pop", consum, Setari, Shell, "/opt/prog/lentrix");
    EXPECT_EQ(file, Dir.path() + "/1203_Pop.cds");
    EXPECT_FALSE(consum.Filtered()) << "the filter is switched off afterwards";
    // ASSERT rather than EXPECT, because the next lines index the first call.
    ASSERT_EQ(Shell.Calls().size(), 1u);
    EXPECT_EQ(Shell.Calls()[0].program, "/opt/prog/lentrix");
    EXPECT_EQ(Shell.Calls()[0].arguments, QStringList {file});

    TMemDataSet out;
    out.LoadFromFile(file);
    QStringList names;
    for (int i = 0; i < out.FieldCount(); ++i)
        names << out.Fields(i).FieldName();
    EXPECT_EQ(names,
        QStringList({"Position", "ItemCode", "Name", "Qty", "MU", "CodInternP", "CodPozitie", "DescriereP",
            "CantitateP", "DenTerm", "SuprafataP", "SupTP", "Price"}));
    ASSERT_EQ(out.RecordCount(), 1) << "only the rows the filter shows";
    out.First();
    EXPECT_EQ(out.FieldByName("Position").AsString(), "G12");
    EXPECT_EQ(out.FieldByName("ItemCode").AsString(), "COD-0123456789A") << "15 characters kept whole";
    EXPECT_EQ(out.FieldByName("Name").AsString(), QString(60, u'n')) << "70 characters cut to 60";
    EXPECT_DOUBLE_EQ(out.FieldByName("Qty").AsFloat(), 0.062);
    EXPECT_EQ(out.FieldByName("CantitateP").AsInteger(), 3);
    EXPECT_DOUBLE_EQ(out.FieldByName("SuprafataP").AsFloat(), 0.5);
    // Multiplying by the 3 pieces would give 1.5 here.
    EXPECT_DOUBLE_EQ(out.FieldByName("SupTP").AsFloat(), 0.5) << "the product's area holds its pieces already";
    EXPECT_DOUBLE_EQ(out.FieldByName("Price").AsFloat(), 1.5);
}

// A folder gone since the settings were saved is told in Romanian, naming
// it, and nothing is written or started.
TEST_F(ExportConsumTest, AMissingFolderIsToldByItsName)
{
    AddRow(Module.cdsConsum, "Geam 4", 12, "C", "N", 1);
    Setari.Format.Path = Dir.path() + "/lipsa/";
    try {
        ExportaConsum("1203 Pop", Module.cdsConsum, Setari, Shell, "lentrix");
        // ADD_FAILURE records the failure without throwing, so the checks after the catch still
        // run.
        ADD_FAILURE() << "a missing folder must fail";
    } catch (const EDoNotSendException& e) {
        EXPECT_EQ(e.Message(),
            "Folderul pentru export \"" + QDir::toNativeSeparators(Dir.path() + "/lipsa/") +
                "\" nu exista. Alegeti-l in Setari, pagina \"Export Consum\".");
    }
    // The listing includes folders, so this also proves that the export does not create the
    // missing one.
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(Shell.Calls().empty());
}

TEST_F(ExportConsumTest, AFileThatCannotBeWrittenIsToldWithTheReasonAndNothingIsStarted)
{
    AddRow(Module.cdsConsum, "Geam 4", 12, "C", "N", 1);
    // A folder under the target's name blocks the file whatever rights the user running the test
    // has, which a read-only folder would not do for an administrator.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("1203 Pop.cds")); // a folder in the file's place
    try {
        ExportaConsum("1203 Pop", Module.cdsConsum, Setari, Shell, "lentrix");
        ADD_FAILURE() << "the export must fail";
    } catch (const EDoNotSendException& e) {
        EXPECT_EQ(e.Message(),
            "Fisierul \"" + QDir::toNativeSeparators(Dir.path() + "/1203 Pop.cds") +
                "\" nu poate fi creat: in locul fisierului este un folder.");
    }
    EXPECT_TRUE(Shell.Calls().empty());
}

TEST_F(ExportConsumTest, OtherFormatsAndBadSizesWriteNothing)
{
    AddRow(Module.cdsConsum, "Geam 4", 12, "C", "N", 1);
    Setari.FormatExport = "Excel";
    // An unsupported format is no error: the result is an empty name, with no exception.
    EXPECT_EQ(ExportaConsum("A", Module.cdsConsum, Setari, Shell, "lentrix"), "");

    // With this format the export gets as far as the field sizes, where "6x" must be refused and
    // not read as 6.
    Setari.FormatExport = "dBase III";
    Setari.Format.NameSize = "6x";
    try {
        ExportaConsum("A", Module.cdsConsum, Setari, Shell, "lentrix");
        ADD_FAILURE() << "a size that is no whole number must fail";
    } catch (const EDoNotSendException& e) {
        EXPECT_TRUE(e.Message().contains("\"Name\"")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("6x")) << e.Message().toStdString();
    }
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Shell.Calls().empty());
}

// The field names of a dBase table, in order, and its record count.
std::pair<QStringList, int> DbfFields(const QString& fileName)
{
    // A file that cannot be opened gives no names and 0 records, which fails the caller's
    // comparisons.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // The dBase header stores the record count from byte 4, lowest byte first. Two bytes are read,
    // enough for 65535 records. Without the unsigned casts a byte above 127 would turn negative
    // and spoil the sum.
    const int records = static_cast<unsigned char>(data[4]) | static_cast<unsigned char>(data[5]) << 8;
    QStringList names;
    // Field descriptors are 32 bytes each, start at offset 32 and end at a carriage return. The
    // name fills the first 11 bytes padded with zeros, and the conversion stops at the first zero.
    for (int at = 32; at + 32 <= data.size() && data[at] != '\r'; at += 32)
        names << QString::fromLatin1(data.mid(at, 11).constData());
    return {names, records};
}

TEST_F(ExportConsumTest, TheConverterTurnsTheExportIntoADBaseTable)
{
    const QString program = QStringLiteral(VITRALO_BINARY_DIR "/bin/lentrix");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "lentrix is not built";
    AddRow(Module.cdsConsum, "Geam 4", 12, "C", "N", 1);
    AddRow(Module.cdsConsum, "Geam 4", 13, "C", "N", 2);
    const QString file = ExportaConsum("1203 Pop", Module.cdsConsum, Setari, Shell, program);
    ASSERT_EQ(Shell.Calls().size(), 1u);
    // The shell merely recorded the command, so it is run here. execute waits for the program to
    // end, which the checks on its files depend on.
    EXPECT_EQ(QProcess::execute(Shell.Calls()[0].program, Shell.Calls()[0].arguments), 0);
    const auto [names, records] = DbfFields(Dir.path() + "/1203 Pop.dbf");
    // The longest names have 10 characters, the most a dBase field name can hold, so none comes
    // back shortened.
    EXPECT_EQ(names,
        QStringList({"Position", "ItemCode", "Name", "Qty", "MU", "CodInternP", "CodPozitie", "DescriereP",
            "CantitateP", "DenTerm", "SuprafataP", "SupTP", "Price"}));
    EXPECT_EQ(records, 2);
    EXPECT_FALSE(QFile::exists(file)) << "the converter removes its input";
}

} // namespace
} // namespace vitralo

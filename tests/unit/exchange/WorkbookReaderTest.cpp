#include "ExchangeTestSupport.h"

#include "shared/archive/ZipFile.h"
#include "shared/exchange/WorkbookError.h"
#include "shared/exchange/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vitralo;
using namespace vitralo::testing;

namespace {

const QByteArray WorkbookXml = R"(<?xml version="1.0"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="1"/><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const QByteArray WorkbookRels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>)";

QByteArray SheetXml(const QByteArray& cells)
{
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        cells + "</sheetData></worksheet>";
}

QString Package(const QTemporaryDir& dir, const QByteArray& sheet, const QString& name = "w.xlsx")
{
    const QString path = dir.filePath(name);
    TZipFile zip;
    zip.Open(path, TZipMode::zmWrite);
    zip.AddBytes(WorkbookXml, "xl/workbook.xml", 0x21000000);
    zip.AddBytes(WorkbookRels, "xl/_rels/workbook.xml.rels", 0x21000000);
    zip.AddBytes(sheet, "xl/worksheets/sheet1.xml", 0x21000000);
    zip.Close();
    return path;
}

} // namespace

TEST(WorkbookReader, ReadsInlineTextsBooleansErrorsAndThe1904DateSystem)
{
    QTemporaryDir dir;
    const QString path = Package(dir,
        SheetXml(R"(<row r="2"><c r="B2" t="inlineStr"><is><r><t>ab</t></r><r><t>_x000D_c</t></r></is></c>)"
                 R"(<c t="b"><v>1</v></c><c t="e"><v>#N/A</v></c><c r="F2" t="d"><v>1904-01-02</v></c></row>)"));
    const auto sheet = ReadFirstSheet(path);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->Date1904());
    EXPECT_EQ(sheet->RowCount(), 2);
    EXPECT_EQ(sheet->ColCount(), 6);
    EXPECT_EQ(sheet->CellText(2, 2), "ab\rc");
    EXPECT_EQ(sheet->CellValue(2, 3), QVariant(true));
    EXPECT_EQ(sheet->CellText(2, 4), "#N/A");
    EXPECT_EQ(sheet->Cell(2, 6).Kind, TCellKind::Date);
    EXPECT_EQ(sheet->Cell(2, 6).Number, 1.0);
}

TEST(WorkbookReader, RefusesZipBombsHugeCountsAndDamage)
{
    QTemporaryDir dir;
    TWorkbookLimits small;
    small.MaxPartBytes = 64 * 1024;
    small.MaxCells = 3;

    // Ten megabytes of blanks pack into a few kilobytes.
    const QString bomb = Package(dir, SheetXml(QByteArray(10 * 1024 * 1024, ' ')), "bomb.xlsx");
    EXPECT_LT(QFile(bomb).size(), 100 * 1024);
    const QString many = Package(
        dir, SheetXml(R"(<row r="1"><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c><c><v>4</v></c></row>)"), "many.xlsx");
    const QString farRow = Package(dir, SheetXml(R"(<row r="1048577"><c><v>1</v></c></row>)"), "far.xlsx");
    const QString badRef = Package(dir, SheetXml(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"), "ref.xlsx");
    const QString badString = Package(dir, SheetXml(R"(<row r="1"><c r="A1" t="s"><v>99</v></c></row>)"), "sst.xlsx");
    const QString badXml = Package(dir, SheetXml(R"(<row r="1"><c r="A1"><v>1</x></c></row>)"), "xml.xlsx");
    QFile junk(dir.filePath("junk.xls"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook at all");
    junk.close();

    for (const QString& path :
        {bomb, many, farRow, badRef, badString, badXml, junk.fileName(), dir.filePath("lipsa.xlsx")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(ReadFirstSheet(path, small), EWorkbookError);
    }
    EXPECT_NO_THROW(ReadFirstSheet(bomb)) << "within the normal limits the same file reads";
}

TEST(WorkbookReader, RefusalsNameTheFileAndSayWhyInRomanian)
{
    QTemporaryDir dir;
    TWorkbookLimits small;
    small.MaxCells = 1;
    const QString many = Package(dir, SheetXml(R"(<row r="1"><c><v>1</v></c><c><v>2</v></c></row>)"), "many.xlsx");
    const QString farRow = Package(dir, SheetXml(R"(<row r="1048577"><c><v>1</v></c></row>)"), "far.xlsx");
    QFile junk(dir.filePath("junk.xls"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook at all");
    junk.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("dosar.xlsx"));
    QFile broken(dir.filePath("rupt.xlsx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray("PK\x03\x04", 4) + "the rest is lost");
    broken.close();
    const struct {
        QString path;
        QString message; // the whole message, or its start when it ends in "..."
    } cases[] = {
        {dir.filePath("lipsa.xlsx"),
            "Fisierul \"" + dir.filePath("lipsa.xlsx") + "\" nu poate fi deschis: fisierul nu exista."},
        {dir.filePath("lipsa/a.xls"),
            "Fisierul \"" + dir.filePath("lipsa/a.xls") + "\" nu poate fi deschis: folderul nu exista."},
        {dir.filePath("dosar.xlsx"),
            "Fisierul \"" + dir.filePath("dosar.xlsx") + "\" nu poate fi deschis: in locul fisierului este un folder."},
        {junk.fileName(), "Fisierul \"" + junk.fileName() + "\" nu poate fi deschis: nu este un fisier Excel (cod ..."},
        {broken.fileName(),
            "Fisierul Excel \"" + broken.fileName() + "\" este deteriorat: nu se poate citi ca arhiva zip."},
        {many, "Fisierul Excel \"" + many + "\" are prea multe celule."},
        {farRow, "Fisierul Excel \"" + farRow + "\" este deteriorat: numar de rand 1048577."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            ReadFirstSheet(c.path, small);
            ADD_FAILURE() << "read";
        } catch (const EWorkbookError& error) {
            if (c.message.endsWith("..."))
                EXPECT_TRUE(error.Message().startsWith(c.message.chopped(3))) << error.what();
            else
                EXPECT_EQ(error.Message(), c.message);
        }
    }
}

TEST(WorkbookReader, DateFormatsAreRecognised)
{
    struct Case {
        int id;
        const char* code;
        bool date;
    };
    const Case cases[] = {
        {14, "", true},
        {22, "", true},
        {2, "", false},
        {49, "", false},
        {164, "DD/MM/YYYY", true},
        {165, "0.00", false},
        {166, "[Red]0.00", false},
        {167, "\"days\" 0", false},
        {168, "hh:mm", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDateNumberFormat(c.id, c.code), c.date) << c.id << " " << c.code;
}

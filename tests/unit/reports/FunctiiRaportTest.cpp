/*
 * Checks the functions a report template can call from its script, by evaluating script text in a
 * real report engine. The fixture registers them on a report together with the label datasets, a
 * small consumption table, a scripted prompt and a temporary data root. Calls go through Eval,
 * which returns the result as text. Bad arguments must surface as EReportError, while an unknown
 * table name is told to the user through the prompt and the script goes on. Table functions change
 * the shared datasets, so the tests also look at those directly.
 */
#include "app/reports/FunctiiRaport.h"
#include "app/reports/DateList.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "support/FakeClock.h"
#include "support/ReportTestSupport.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

// The order of the members matters. Tabele is built over Baza, and Functions takes the addresses
// of both date lists, the prompt and the root path, so these come before it. Report is last and so
// is destroyed first, while what its functions refer to still exists.
class FunctiiRaportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RootDir.isValid());
        // The separator is program-wide, so it is set here to keep a comma left by another test
        // out of the results.
        SetDecimalSeparator(u'.');
        // The rows are deliberately unsorted and their quantities differ, so a sort, a filter and
        // a search each give a visible change.
        Consum = testing::MakeReportTable("cdsConsum", {"Cod_Mag", "Cantitate:f"}, {"G4|2", "D16|1", "G6|3"});
        // The date list gets a plain pointer; the fixture keeps ownership. Scripts reach this
        // table as "Consum", not by its own name cdsConsum.
        dateList.frxConsumDS.DataSet = Consum.get();
        RegisterReportFunctions(Report, Functions);
    }

    // The value of a script expression as text.
    QString Eval(const QString& code) { return Report.Script().Evaluate("String(" + code + ")", "test").toString(); }

    // Ends in a slash because relative file names are joined straight onto it.
    QString Root() const { return RootDir.path() + "/"; }

    QTemporaryDir RootDir;
    TOptiGeamBaza Baza;
    TOptiGeamTabele Tabele {Baza};
    TDateList dateList;
    TDateListGeamOpti dateListGeamOpti {Tabele};
    std::unique_ptr<TMemDataSet> Consum;
    ScriptedUserPrompt Prompt;
    TFunctions Functions {&dateList, &dateListGeamOpti, Prompt, Root()};
    TReport Report;
};

TEST_F(FunctiiRaportTest, EveryFunctionIsDeclaredAndReachable)
{
    const auto& list = FunctiiRaport();
    // A function added or removed has to change this number too. The ASSERT also protects the
    // access to list[2] below.
    ASSERT_EQ(list.size(), 23u);
    for (const TFunctieRaport& f : list) {
        SCOPED_TRACE(f.Nume.toStdString());
        // The space before and the bracket after make the match exact, so a longer name with the
        // same start does not count.
        EXPECT_TRUE(f.Declaratie.contains(" " + f.Nume + "(")) << f.Declaratie.toStdString();
        EXPECT_TRUE(QStringList({"ctConv", "ctMath", "ctDate", "ctString", "Planexa"}).contains(f.Categorie));
        // typeof yields "undefined" for a name that is not registered instead of raising an error,
        // so the comparison reports the gap.
        EXPECT_EQ(Eval("typeof " + f.Nume), "function");
    }
    EXPECT_EQ(list[2].Indiciu,
        " Rotunjeste cu numarul de cifre specificate in ADigit.\r\n"
        "Daca ADigit este negativ se rotunjeste cu numarul de cifre in dreapta virgulei.");
}

TEST_F(FunctiiRaportTest, ValuesOfTheFunctions)
{
    struct Case {
        const char* code;
        const char* expected;
    };
    // Some rules behind the values: ties round to even, so 12.5 hundreds become 1200. The hex
    // width is a minimum, and -1 shows all 32 bits. PX_PosEx counts from 1 and gives 0 for not
    // found, while PX_Param counts from 0. Script months start at 0, so (2024, 1, 29) is 29
    // February, which a year later becomes the 28th. PX_StringOfChar repeats the first character
    // alone. 38.1 mm / 25.4 is 1.5, hence "1 1/2".
    const Case cases[] = {
        {"PX_IntToHex(255, 4)", "00FF"},
        {"PX_IntToHex(-1, 2)", "FFFFFFFF"},
        {"PX_StrToIntDef('12', 5)", "12"},
        {"PX_StrToIntDef('12a', 5)", "5"},
        {"PX_RoundTo(0.125, -2)", "0.12"},
        {"PX_RoundTo(0.135, -2)", "0.14"},
        {"PX_RoundTo(1250, 2)", "1200"},
        {"PX_RoundTo(1e300, -20)", "1e+300"}, // scaling would overflow: the value stays
        {"PX_RoundTo(-1e300, -20)", "-1e+300"},
        {"PX_RoundTo(1.7976931348623157e308, -1)", "1.7976931348623157e+308"},
        {"PX_RoundTo(1e-300, 20)", "0"},
        {"PX_Ceil(1.2)", "2"},
        {"PX_Ceil(-1.2)", "-1"},
        {"PX_FormatDate(PX_IncYear(new Date(2024, 1, 29)))", "2025-02-28"},
        {"PX_FormatDate(PX_IncYear(new Date(2024, 1, 29), -4))", "2020-02-29"},
        {"PX_DateTimeToStrSQL(new Date(2026, 11, 13, 14, 5, 6))", "'2026-12-13 14:05:06'"},
        {"PX_PosEx('b', 'abcb', 3)", "4"},
        {"PX_PosEx('z', 'abc', 1)", "0"},
        {"PX_PosEx('a', 'abc', 0)", "0"},
        {"PX_Param('a, b ,c', 1)", "b"},
        {"PX_Param('a,b;c', 1, '')", "b;c"},
        {"PX_Param('a;b;c', 2, ';')", "c"},
        {"PX_ReplaceStr('aAa', 'a', 'x')", "xAx"},
        {"PX_ReplaceText('aAa', 'a', 'x')", "xxx"},
        {"PX_ReplaceStr('abc', '', 'x')", "abc"},
        {"PX_StringOfChar('ab', 3)", "aaa"},
        {"PX_StringOfChar('', 3)", ""},
        {"PX_StringOfChar('a', -3)", ""},
        {"PX_StringOfChar('ab', 1000000).length", "1000000"},
        {"PX_SplitString('a;;b ; c', ';').join('|')", "a|b|c"},
        {"PX_SplitString('a;;b ; c', ';', true, false).join('|')", "a||b|c"},
        {"PX_SplitString('a; ;b', ';', false).join('|')", "a| |b"},
        {"PX_SplitString(' ;a', ';').length", "2"}, // empty parts are dropped before trimming
        {"PX_IfThen(true, 1, 'x')", "1"},
        {"PX_IfThen(false, 1, 'x')", "x"},
        {"PX_MilimeterToInch16(25.4)", "1"},
        {"PX_MilimeterToInch16(38.1)", "1 1/2"},
        {"PX_StrToFloat('1,5')", "1.5"},
        {"PX_StrToFloat('2.25')", "2.25"},
        {"PX_StrToFloatDefault('x', 2)", "2"},
        {"PX_FieldExists('consum', 'Cod_Mag')", "true"},
        {"PX_FieldExists('CONSUM', 'Pret')", "false"},
        {"PX_FieldExists('EticTerm', 'CodBare')", "true"},
    };
    // A helper that exists just for this test: it turns dates into fixed text. The engine keeps it
    // between evaluations, so it must be defined before the cases run.
    Report.Script().Evaluate("function PX_FormatDate(d) { return FormatDateTime('yyyy-mm-dd', d); }", "test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Catching the error inside the loop lets the remaining cases run after one throws.
        try {
            EXPECT_EQ(Eval(c.code), c.expected);
        } catch (const EReportError& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
    }
    // A missing field is a plain false; it must not bring up a message.
    EXPECT_TRUE(Prompt.Messages().isEmpty());
}

TEST_F(FunctiiRaportTest, FailuresBecomeScriptErrors)
{
    // These lie just past limits the previous test accepts: rounding digits from -20 to 20 and a
    // string of 1000000 characters.
    for (const char* code : {"PX_RoundTo(1, 25)", "PX_RoundTo(1, -21)", "PX_StrToFloat('1.5x')",
             "PX_StringOfChar('a', 1000001)", "PX_StringOfChar('a', 300000000)"}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(Eval(code), EReportError);
    }
}

TEST_F(FunctiiRaportTest, TablesAreFoundIgnoringCaseAndOthersAreRefusedWithTheirName)
{
    // Sorting by code moves D16, entered second, to the front.
    Eval("PX_IndexFieldNames('consum', 'Cod_Mag')");
    Consum->First();
    EXPECT_EQ(Consum->FieldByName("Cod_Mag").AsString(), "D16");
    // The filter drops D16 with quantity 1 and leaves the rows with 2 and 3.
    Eval("PX_TableFilter('Consum', \"Cantitate > 1\")");
    EXPECT_EQ(Consum->RecordCount(), 2);
    Eval("PX_TableLocate('Consum', 'Cod_Mag', 'G6')");
    EXPECT_EQ(Consum->FieldByName("Cod_Mag").AsString(), "G6");

    Prompt.Answer(TMsgResult::OK).Answer(TMsgResult::OK).Answer(TMsgResult::OK);
    // The optimisation tables are not found by name here, so the answer is false with a message,
    // although the script can reach them through DateListGeamOpti.
    EXPECT_EQ(Eval("PX_FieldExists('OptiGeam', 'Cod')"), "false");
    Eval("PX_IndexFieldNames('Nimic', 'X')");
    Eval("PX_SetMasterDetail('EticTerm', 'Fisier', 'Lipsa', 'Fisier')");
    Eval("PX_SetMasterDetail('Lipsa1', 'Fisier', 'Lipsa2', 'Fisier')"); // one message per call
    EXPECT_EQ(Prompt.Messages(),
        QStringList({"Tabelul OptiGeam nu este gasit!", "Tabelul Nimic nu este gasit!", "Tabelul Lipsa nu este gasit!",
            "Tabelul Lipsa1 nu este gasit!"}));
    // The call with the missing detail table must leave the master unlinked as well.
    EXPECT_TRUE(dateList.cdsEticTerm.MasterFields().isEmpty());

    // Arguments are the master, its fields, the detail, its fields and an extra sort. The detail
    // is indexed by its link field first, then by the extra one, so that matching rows stay
    // together.
    Eval("PX_SetMasterDetail('EticTerm', 'Fisier', 'consum', 'Cod_Mag', 'Cantitate')");
    EXPECT_EQ(Consum->IndexFieldNames(), "Cod_Mag;Cantitate");
    EXPECT_EQ(Consum->MasterFields(), "Fisier");
}

TEST_F(FunctiiRaportTest, AFilterTooDeepOrWrongIsAScriptErrorAndKeepsTheTable)
{
    Eval("PX_TableFilter('Consum', 'Cantitate > 1')");
    // The brackets balance, so the depth alone is the reason for refusal: 16000 levels must end in
    // an error and not exhaust the stack.
    const QString deep = QString("(").repeated(16000) + "Cantitate > 2" + QString(")").repeated(16000);
    for (const QString& filter : {deep, QString("Cantitate >")}) {
        SCOPED_TRACE(filter.left(20).toStdString());
        EXPECT_THROW(Eval("PX_TableFilter('Consum', '" + filter + "')"), EReportError);
        // The earlier filter must survive the failed one, both as text and in the two rows it
        // shows.
        EXPECT_EQ(Consum->Filter(), "Cantitate > 1");
        EXPECT_EQ(Consum->RecordCount(), 2);
    }
}

TEST_F(FunctiiRaportTest, TheLabelDatasetsAreReachedAsObjectsOfTheModule)
{
    dateList.cdsEticTerm.Append();
    dateList.cdsEticTerm.FieldByName("EmptyLabel").SetAsString("X");
    dateList.cdsEticTerm.Post();
    // The script works on the same dataset object as the C++ code, so the row added above is gone
    // on both sides.
    Eval("DateList.cdsEticTerm.EmptyDataSet()");
    EXPECT_EQ(dateList.cdsEticTerm.RecordCount(), 0);
    EXPECT_EQ(Eval("typeof DateListGeamOpti.FcdsOptiGeam.CreateDataSet"), "function");
    EXPECT_EQ(Eval("typeof VLDateList"), "undefined") << "no addresses in texts";
}

// A template is the shop's own program: it may hand a file to another
// program's folder. A relative name is taken from the data root.
TEST_F(FunctiiRaportTest, TextFilesAreWrittenWhereTheTemplateNamesThem)
{
    ASSERT_TRUE(QDir(Root()).mkpath("Date"));
    QTemporaryDir otherProgram;
    ASSERT_TRUE(otherProgram.isValid());
    const QString outside = otherProgram.path() + "/a.txt";
    // The doubled backslash hands the escape to the script, which turns it into the letter with a
    // comma below. In the file it must be the single byte FE.
    EXPECT_EQ(Eval("PX_WriteAnsiStringToFile('Pret \\u021Bara', '" + outside + "')"), "true");
    QFile ansi(outside);
    ASSERT_TRUE(ansi.open(QIODevice::ReadOnly));
    // The literal is split because a hex escape would otherwise take the following "a" as another
    // digit.
    EXPECT_EQ(ansi.readAll(),
        QByteArray("Pret \xFE"
                   "ara"));
    EXPECT_EQ(Eval("PX_WriteUnicodeStringToFile('a\\nb', 'Date/u.txt')"), "true");
    QFile unicode(Root() + "Date/u.txt");
    ASSERT_TRUE(unicode.open(QIODevice::ReadOnly));
    // Little-endian UTF-16 with its byte order mark: the script's line feed becomes CR LF and a
    // final CR LF is added. That makes 2 + 6 x 2 = 14 bytes, and the length is given because the
    // text contains zeros.
    EXPECT_EQ(unicode.readAll(),
        QByteArray("\xFF\xFE"
                   "a\0\r\0\n\0b\0\r\0\n\0",
            14));
    EXPECT_EQ(Eval("PX_WriteUnicodeStringToFile('b', '" + otherProgram.path() + "/u.txt')"), "true");
    EXPECT_TRUE(QFile::exists(otherProgram.path() + "/u.txt"));

    // A name that cannot be a file fails as a script error of the report.
    FakeClock clock; // the ANSI writer retries; its pauses return at once
    // Two names that cannot be files: an existing folder and an empty name.
    for (const QString& file : {Root() + "Date", QString()})
        for (const char* function : {"PX_WriteAnsiStringToFile", "PX_WriteUnicodeStringToFile"}) {
            SCOPED_TRACE((function + (" " + file)).toStdString());
            EXPECT_THROW(Eval(QStringLiteral("%1('x', '%2')").arg(function, file)), EReportError);
        }
    // The failed writes must not have replaced or removed the folder.
    EXPECT_TRUE(QFileInfo(Root() + "Date").isDir());
}

} // namespace
} // namespace vitralo

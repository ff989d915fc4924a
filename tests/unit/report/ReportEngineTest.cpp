// Laying templates out: expressions and formats, labels in columns with the
// empty labels first, master-detail, groups with sums, two passes for
// TotalPages, band events, registered functions and errors that name the
// template and the object.
#include "platform/numerics/ProgramFormat.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "support/ReportTestSupport.h"

#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using testing::FindItem;
using testing::FindItems;
using testing::MakeReportTable;
using testing::PageTexts;

std::unique_ptr<TReport> WithTemplate(const QByteArray& xml, const QString& name = QStringLiteral("Test.fr3"))
{
    auto report = std::make_unique<TReport>();
    report->SetTemplate(ParseReportTemplate(xml, name));
    return report;
}

class ReportEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ProgramFormat();
        SetDecimalSeparator(u',');
        SetThousandSeparator(u'.');
    }
    void TearDown() override { ProgramFormat() = Saved; }
    TFormatSettings Saved;
};

TEST_F(ReportEngine, ExpressionsParametersAndFormats)
{
    auto table = MakeReportTable("Consum", {"Cod", "Cantitate:f", "Nr:i"}, {"G4|1.0625|3", "G6||0"});
    TReport report;
    report.SetTemplate(ParseReportTemplate(R"(<report>
  <script>function dublu(x) { return x * 2; }</script>
  <page><masterData dataset="Consum" height="5">
    <text name="A" width="50" height="5">Cod [Consum.Cod]: [Consum.Cantitate]</text>
    <text name="B" width="50" height="5" format="0.00">[Consum.Cantitate] [dublu(Consum.Nr)] [FormatFloat("#,##0.0", 1234.25)]</text>
    <text name="C" width="50" height="5">[Afiseaza] [Params.Afiseaza === 'X' ? "neaplicat" : "aplicat"] [ [1,2].length ]</text>
    <text name="D" width="50" height="5" visible="Consum.Nr > 0">vizibil</text>
  </masterData></page></report>)",
        "Test.fr3"));
    report.RegisterDataSet("Consum", table.get());
    report.SetParameters({"Afiseaza", "X"});
    const TPreparedReport prepared = report.Prepare();
    ASSERT_EQ(prepared.pages.size(), 1u);
    const auto a = FindItems(prepared.pages[0], "A");
    const auto b = FindItems(prepared.pages[0], "B");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->text, "Cod G4: 1,0625");
    EXPECT_EQ(a[1]->text, "Cod G6: "); // Null shows nothing
    EXPECT_EQ(b[0]->text, "1,06 6,00 1.234,3"); // the format takes every number of the text
    EXPECT_EQ(FindItem(prepared.pages[0], "C")->text, "X neaplicat 2");
    EXPECT_EQ(FindItems(prepared.pages[0], "D").size(), 1u);
    // Cleared parameters are gone from the next report.
    report.ClearParameters();
    EXPECT_THROW(report.Prepare(), EReportError);
    // Objects sit in their band in millimetres below the page margin.
    EXPECT_DOUBLE_EQ(a[0]->rect.top(), 10);
    EXPECT_DOUBLE_EQ(a[1]->rect.top(), 15);
    EXPECT_EQ(table->RecNo(), 1); // the dataset is put back on its row
}

TEST_F(ReportEngine, DatesThroughTheirFormat)
{
    auto table = MakeReportTable("T", {"D:d", "DT:t"}, {"2026-12-12|2024-02-29T14:05:00", "|"});
    auto report = WithTemplate(R"(<report><page><masterData dataset="T" height="5">
      <text name="A" width="50" height="5" dateFormat="dd.mm.yyyy">[T.D]|[T.DT]</text>
      <text name="B" left="50" width="50" height="5">[FormatDateTime("yyyy-mm-dd hh:nn", T.DT)]</text>
    </masterData></page></report>)");
    report->RegisterDataSet("T", table.get());
    const auto prepared = report->Prepare();
    const auto a = FindItems(prepared.pages[0], "A");
    const auto b = FindItems(prepared.pages[0], "B");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->text, "12.12.2026|29.02.2024");
    EXPECT_EQ(b[0]->text, "2024-02-29 14:05");
    EXPECT_EQ(a[1]->text, "|"); // Null dates show nothing
    EXPECT_EQ(b[1]->text, "");
}

TEST_F(ReportEngine, LabelsFillColumnsAcrossWithTheEmptyLabelsFirst)
{
    QStringList rows;
    for (int i = 0; i < 3; ++i)
        rows << "X||||";
    for (int i = 1; i <= 25; ++i)
        rows << QStringLiteral("|%1|Poz %1|%2|00012345%3").arg(i).arg(100 + i).arg(i, 6, 10, QChar(u'0'));
    auto table = MakeReportTable("EticTerm", {"EmptyLabel", "Fisier", "Descriere", "X:i", "CodBare"}, rows);
    for (auto* f : {"NrComanda", "Descriere2", "Y", "DenTermopan"})
        Q_UNUSED(f);
    TReport report;
    report.SetTemplate(
        ParseReportTemplate(R"(<report><page left="0" top="0" right="0" bottom="0" columns="3" columnWidth="70">
    <masterData dataset="EticTerm" height="37"
      onBeforePrint="if (EticTerm.EmptyLabel === 'X') for (var n in Band.Objects) Band.Objects[n].Visible = false;">
      <text name="Poz" left="4" top="3" width="60" height="5">[EticTerm.Descriere]</text>
      <barcode name="Cod" left="4" top="20" width="60" height="12" text="[EticTerm.CodBare]"/>
    </masterData></page></report>)",
            "Etichete.fr3"));
    report.RegisterDataSet("EticTerm", table.get());
    const TPreparedReport prepared = report.Prepare();
    // 28 labels, 24 to a sheet (3 across, 8 down).
    ASSERT_EQ(prepared.pages.size(), 2u);
    const auto first = FindItems(prepared.pages[0], "Poz");
    ASSERT_EQ(first.size(), 21u); // 24 places, the first three left blank
    EXPECT_EQ(first[0]->text, "Poz 1");
    EXPECT_DOUBLE_EQ(first[0]->rect.left(), 4); // first place of the second row
    EXPECT_DOUBLE_EQ(first[0]->rect.top(), 37 + 3);
    EXPECT_DOUBLE_EQ(first[1]->rect.left(), 74);
    EXPECT_DOUBLE_EQ(first[2]->rect.left(), 144);
    EXPECT_DOUBLE_EQ(first[3]->rect.top(), 2 * 37 + 3);
    EXPECT_EQ(FindItems(prepared.pages[0], "Cod").size(), 21u);
    const auto second = FindItems(prepared.pages[1], "Poz");
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0]->text, "Poz 22");
    EXPECT_DOUBLE_EQ(second[0]->rect.top(), 3);
    EXPECT_EQ(FindItems(prepared.pages[1], "Cod")[0]->text, "00012345000022");
}

TEST_F(ReportEngine, ObjectsHiddenByTheEventStayHiddenOverAPageBreak)
{
    QStringList rows;
    for (int i = 0; i < 4; ++i)
        rows << QStringLiteral("|%1").arg(i);
    rows << "X|";
    auto table = MakeReportTable("E", {"Gol", "N"}, rows);
    auto report =
        WithTemplate(R"(<report><page height="60" top="0" bottom="0" left="0" right="0" width="100" columns="2">
      <pageHeader height="10" onBeforePrint="Band.Objects.Antet.Visible = Page > 1;"><text name="Antet" width="50" height="5">Pag. [Page]</text></pageHeader>
      <masterData dataset="E" height="25" onBeforePrint="Band.Objects.N.Visible = E.Gol !== 'X';">
        <text name="N" width="10" height="5">eticheta [E.N]</text></masterData></page></report>)");
    report->RegisterDataSet("E", table.get());
    const auto prepared = report->Prepare();
    ASSERT_EQ(prepared.pages.size(), 2u);
    EXPECT_EQ(PageTexts(prepared.pages[0]), QStringList({"eticheta 0", "eticheta 1", "eticheta 2", "eticheta 3"}));
    EXPECT_EQ(PageTexts(prepared.pages[1]), QStringList({"Pag. 2"})); // the fifth place is empty
}

TEST_F(ReportEngine, ColumnsDownFillTheFirstColumnFirst)
{
    QStringList rows;
    for (int i = 1; i <= 5; ++i)
        rows << QString::number(i);
    auto table = MakeReportTable("T", {"N"}, rows);
    auto report = WithTemplate(
        R"(<report><page height="50" top="0" bottom="0" left="0" right="0" width="100" columns="2" flow="down">
      <masterData dataset="T" height="20"><text name="N" width="10" height="5">[T.N]</text></masterData></page></report>)");
    report->RegisterDataSet("T", table.get());
    const auto prepared = report->Prepare();
    ASSERT_EQ(prepared.pages.size(), 2u);
    const auto n = FindItems(prepared.pages[0], "N");
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(QPointF(n[1]->rect.topLeft()), QPointF(0, 20));
    EXPECT_EQ(QPointF(n[2]->rect.topLeft()), QPointF(50, 0));
    EXPECT_EQ(FindItem(prepared.pages[1], "N")->text, "5");
}

TEST_F(ReportEngine, DetailRowsFollowTheirMaster)
{
    auto orders = MakeReportTable("Comenzi", {"Fisier", "Client"}, {"101|Ana", "102|Dan", "103|Ion"});
    auto panes = MakeReportTable("Pozitii", {"Fisier", "Poz:i"}, {"102|1", "101|1", "101|2", "102|2", "102|3"});
    auto report = WithTemplate(R"(<report><page>
      <masterData dataset="Comenzi" height="6"><text name="M" width="50" height="5">[Comenzi.Fisier] [Comenzi.Client]</text>
        <detailData dataset="Pozitii" masterFields="Fisier" detailFields="Fisier" height="5">
          <text name="D" left="10" width="50" height="5">[Pozitii.Fisier]/[Pozitii.Poz]</text>
        </detailData>
      </masterData></page></report>)");
    report->RegisterDataSet("Comenzi", orders.get());
    report->RegisterDataSet("Pozitii", panes.get());
    const auto prepared = report->Prepare();
    EXPECT_EQ(PageTexts(prepared.pages[0]),
        QStringList({"101 Ana", "101/1", "101/2", "102 Dan", "102/1", "102/2", "102/3", "103 Ion"}));
}

TEST_F(ReportEngine, GroupsWithSumsAndAGrandTotal)
{
    auto table = MakeReportTable("Consum", {"Fisier", "Cod", "Cantitate:f"},
        {"101|A|1.5", "101|B|2.25", "102|A|4", "103|C|0.125", "103|A|1.005"});
    auto report = WithTemplate(R"(<report><page>
      <group condition="Consum.Fisier">
        <header height="6"><text name="H" width="50" height="5">Comanda [Consum.Fisier]</text></header>
        <masterData dataset="Consum" height="5"><text name="L" width="50" height="5">[Consum.Cod]</text></masterData>
        <footer height="6"><text name="F" width="80" height="5" format="0.000">[Consum.Fisier]: [SUM(Consum.Cantitate)], max [MAX(Consum.Cantitate)]</text>
          <text name="N" left="80" width="20" height="5">[COUNT()] randuri</text></footer>
      </group>
      <summary height="6"><text name="S" width="80" height="5" format="0.00">Total [SUM( Consum.Cantitate )] medie [AVG(Consum.Cantitate)]</text></summary>
    </page></report>)");
    report->RegisterDataSet("Consum", table.get());
    const auto prepared = report->Prepare();
    EXPECT_EQ(PageTexts(prepared.pages[0]),
        QStringList(
            {"Comanda 101", "A", "B", "101: 3,750, max 2,250", "2 randuri", "Comanda 102", "A", "102: 4,000, max 4,000",
                "1 randuri", "Comanda 103", "C", "A", "103: 1,130, max 1,005", "2 randuri", "Total 8,88 medie 1,78"}));
    // Preparing again starts every sum from zero.
    EXPECT_EQ(PageTexts(report->Prepare().pages[0]).last(), "Total 8,88 medie 1,78");
}

TEST_F(ReportEngine, TotalPagesTakesASecondPass)
{
    QStringList rows;
    for (int i = 1; i <= 100; ++i)
        rows << QString::number(i);
    auto table = MakeReportTable("T", {"N"}, rows);
    auto report = WithTemplate(R"(<report><page height="100" top="10" bottom="10">
      <reportTitle height="20"><text name="Titlu" width="50" height="5">Titlu</text></reportTitle>
      <pageHeader height="5"><text name="H" width="50" height="5">Antet [Page]</text></pageHeader>
      <masterData dataset="T" height="5"><text name="N" width="10" height="5">[T.N]</text></masterData>
      <pageFooter height="5"><text name="P" width="50" height="5">Pag. [Page] / [TotalPages]</text></pageFooter>
      <summary height="5"><text name="S" width="50" height="5">Randuri: [COUNT()]</text></summary>
    </page></report>)");
    report->RegisterDataSet("T", table.get());
    const auto prepared = report->Prepare();
    // Page 1: 80 - 5 - 5 - 20 = 50 mm of rows (10); then 70 mm (14) a page.
    ASSERT_EQ(prepared.pages.size(), 8u);
    EXPECT_EQ(FindItem(prepared.pages[0], "P")->text, "Pag. 1 / 8");
    EXPECT_EQ(FindItem(prepared.pages[7], "P")->text, "Pag. 8 / 8");
    EXPECT_DOUBLE_EQ(FindItem(prepared.pages[0], "P")->rect.top(), 85);
    EXPECT_EQ(FindItems(prepared.pages[0], "N").size(), 10u);
    EXPECT_EQ(FindItems(prepared.pages[1], "N").size(), 14u);
    EXPECT_EQ(FindItem(prepared.pages[1], "Titlu"), nullptr);
    EXPECT_EQ(FindItem(prepared.pages[1], "H")->text, "Antet 2");
    EXPECT_EQ(FindItem(prepared.pages[7], "S")->text, "Randuri: 100");
}

class Functions : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString PX_IntToHex(int value, int digits) const
    {
        return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
    }
};

TEST_F(ReportEngine, RegisteredFunctionsAndBandEvents)
{
    auto table = MakeReportTable("T", {"N:i"}, {"255", "16", "0"});
    auto report = WithTemplate(R"(<report><page>
      <masterData dataset="T" height="5" onBeforePrint="Band.Visible = T.N > 0; Band.Objects.Mic.Visible = T.N &lt; 100;">
        <text name="Hex" width="10" height="5">[PX_IntToHex(T.N, 4)]</text>
        <text name="Mic" left="20" width="10" height="5">mic</text>
      </masterData></page></report>)");
    Functions functions;
    report->RegisterFunctions(&functions);
    report->RegisterDataSet("T", table.get());
    const auto prepared = report->Prepare();
    EXPECT_EQ(PageTexts(prepared.pages[0]), QStringList({"00FF", "0010", "mic"}));
}

TEST_F(ReportEngine, ErrorsNameTheTemplateAndTheObject)
{
    auto table = MakeReportTable("T", {"N"}, {"1"});
    struct Case {
        const char* band;
        const char* message;
    };
    const Case cases[] = {
        {R"(<text name="Memo1" width="10" height="5">[T.N +* 2]</text>)",
            "Raportul \"Gresit\", obiectul \"Memo1\", expresia [T.N +* 2]: SyntaxError"},
        {R"(<text name="Memo2" width="10" height="5">[T.Lipsa]</text>)",
            "Raportul \"Gresit\", obiectul \"Memo2\", expresia [T.Lipsa]: ReferenceError: campul \"Lipsa\" nu exista "
            "in \"T\""},
        {R"(<text name="Memo3" width="10" height="5">[nedefinit(1)]</text>)",
            "Raportul \"Gresit\", obiectul \"Memo3\", expresia [nedefinit(1)]: ReferenceError"},
        {R"(<object name="Foaie" type="Necunoscut" width="10" height="5"/>)",
            "Raportul \"Gresit\", obiectul \"Foaie\": tipul de obiect \"Necunoscut\" nu este cunoscut"},
        {R"(<barcode name="Cod" width="10" height="5" text="ă[T.N]"/>)",
            "Raportul \"Gresit\", obiectul \"Cod\": Codul de bare"},
    };
    for (const auto& c : cases) {
        auto report = WithTemplate(QByteArray(R"(<report><page><masterData dataset="T" height="5">)") + c.band +
                "</masterData></page></report>",
            "/x/Gresit.fr3");
        report->RegisterDataSet("T", table.get());
        try {
            report->Prepare();
            ADD_FAILURE() << c.band;
        } catch (const EReportError& error) {
            EXPECT_TRUE(error.Message().startsWith(QString::fromUtf8(c.message))) << error.Message().toStdString();
        }
    }
    auto unbound = WithTemplate(R"(<report><page><masterData name="M" dataset="Nimic" height="5"/></page></report>)");
    EXPECT_THROW(unbound->Prepare(), EReportError);
}

TEST_F(ReportEngine, AScriptThatNeverEndsIsStopped)
{
    auto table = MakeReportTable("T", {"N"}, {"1"});
    auto report = WithTemplate(R"(<report><page>
      <masterData dataset="T" height="5" onBeforePrint="while (true) {}"><text name="N" width="10" height="5">[T.N]</text></masterData>
    </page></report>)",
        "/x/Bucla.fr3");
    report->RegisterDataSet("T", table.get());
    report->Script().SetTimeLimit(std::chrono::milliseconds(200));
    try {
        report->Prepare();
        FAIL() << "no error";
    } catch (const EReportError& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Raportul \"Bucla\", evenimentul benzii")));
        EXPECT_TRUE(error.Message().contains(QStringLiteral("a fost oprit"))) << error.Message().toStdString();
    }
    // The engine runs the next report normally.
    report->SetTemplate(ParseReportTemplate(R"(<report><page>
      <masterData dataset="T" height="5"><text name="N" width="10" height="5">[T.N]</text></masterData>
    </page></report>)",
        "Bun.fr3"));
    EXPECT_EQ(PageTexts(report->Prepare().pages[0]), QStringList {"1"});
}

// The watcher sleeps through quick events; one that hangs after many quick
// rows is still stopped at its own limit.
TEST_F(ReportEngine, AnEventThatHangsAfterManyQuickRowsIsStoppedInTime)
{
    QStringList rows;
    for (int n = 1; n <= 200; ++n)
        rows << QString::number(n);
    auto table = MakeReportTable("T", {"N:i"}, rows);
    auto report = WithTemplate(R"(<report><page>
      <masterData dataset="T" height="1" onBeforePrint="if (T.N === 200) while (true) {}"><text name="N" width="10" height="1">[T.N]</text></masterData>
    </page></report>)",
        "/x/Bucla.fr3");
    report->RegisterDataSet("T", table.get());
    report->Script().SetTimeLimit(std::chrono::milliseconds(300));
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(report->Prepare(), EReportError);
    EXPECT_LT(timer.elapsed(), 3000);
}

// An event is compiled once and runs for every row: what it keeps in a
// global goes on to the next row, its `var` names start afresh.
TEST_F(ReportEngine, EventsKeepGlobalsBetweenRows)
{
    auto table = MakeReportTable("T", {"N:i"}, {"1", "2", "3"});
    auto report = WithTemplate(R"(<report><page>
      <masterData dataset="T" height="5" onBeforePrint="var pas = (typeof pas === 'number' ? pas : 0) + T.N; total = (typeof total === 'number' ? total : 0) + pas;">
        <text name="S" width="10" height="5">[total]</text></masterData>
    </page></report>)");
    report->RegisterDataSet("T", table.get());
    EXPECT_EQ(PageTexts(report->Prepare().pages[0]), QStringList({"1", "3", "6"}));
}

} // namespace
} // namespace vitralo

#include "ReportEngineTest.moc"

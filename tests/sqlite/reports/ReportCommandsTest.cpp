#include "app/reports/ComenziRapoarte.h"
#include "app/reports/ModulRapoarte.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/messages/MessageTree.h"
#include "platform/clock/Clock.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportRenderer.h"
#include "shared/product/CodeTexts.h"
#include "shared/product/DataFolders.h"
#include "support/ConsumptionTestSupport.h"
#include "support/ReportTestSupport.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace vitralo {
namespace {

class TMesaje : public IMessageWindow {
public:
    TMessageTree& Tree() override { return Lines; }
    void ShowWithoutWaiting() override { }
    TMessageTree Lines;
};

// A small shop: two orders in work with three pane lines, one executed order,
// glass, a spacer, one unit type with its price, and the shipped templates.
class ReportCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(u'.');
        QDir(DataRoot5()).removeRecursively();
        ASSERT_TRUE(Context.Sql().Conecteaza());
        ASSERT_TRUE(QDir().mkpath(ReportsDir5()));
        const QDir shipped(QStringLiteral(VITRALO_SOURCE_DIR "/templates"));
        for (const QString& file : shipped.entryList({"*.fr3"}))
            ASSERT_TRUE(QFile::copy(shipped.filePath(file), ReportsDir5() + file));
        TSqlConnection& c = Context.Sql().ucVL;
        for (const QVariantList& u : {QVariantList {"G4", "Float 4", "Geam", "mp", "S", 10.0},
                 QVariantList {"G6", "Float 6", "Geam", "mp", "S", 15.0},
                 QVariantList {"D16", "Distantier 16", "TipDist", "m", "P", 3.0}})
            c.ExecSQL("INSERT INTO umpluturi (Cod_Mag, Denumire, Tip_Profil, UM, Consum, Pret, ProcentRABAT, "
                      "ProcentVAMA, ProcentALTETAXE, ProcentPIERDERE, Valuta, CategorieConsum, Functii) "
                      "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 'RON', ?, '')",
                u + QVariantList {u[2]});
        c.ExecSQL("INSERT INTO Valuta (Denumire, Valoare, Ordine) VALUES ('RON', 1, 1)");
        c.ExecSQL("INSERT INTO Termopane (Denumire, Pret, Valuta, AdausProcentFormaNereg, AdausFixFormaNereg, "
                  "SuprafataMinima, CodGeam1, CodGeam2, CodGeam3, CodDist1, CodDist2) "
                  "VALUES ('4-16-4', 100, 'RON', 10, 5, 0.3, 'G4', 'G4', '', 'D16', '')");
        for (const char* table : {"ComNeexec", "ComExec"})
            c.ExecSQL(QStringLiteral("INSERT INTO %1 (ID, Fisier, CodIntern, CodUnicOferta, DataLivrare, "
                                     "CodCicluProd) VALUES (?, ?, ?, ?, '2026-12-20', 7)")
                          .arg(table),
                {table == QStringLiteral("ComExec") ? 10 : 1,
                    table == QStringLiteral("ComExec") ? "1100 Vechi" : "1203 Pop", "CI", 555});
        c.ExecSQL("INSERT INTO ComNeexec (ID, Fisier, CodUnicOferta) VALUES (2, '1204 Ion', 556)");
        Pane("DimNeexec", 1, "1203 Pop", "P1", 1000, 500, 2, "G4", "G4", "4-16-4", "", 1, 1);
        Pane("DimNeexec", 1, "1203 Pop", "P2", 800, 600, 1, "G4", "G4", "4-16-4", "X", 3, 1);
        Pane("DimNeexec", 2, "1204 Ion", "P1", 1200, 900, 3, "G6", "G4", "6-16-4", "", 1, 0);
        Pane("DimExec", 10, "1100 Vechi", "P9", 700, 400, 1, "G4", "G4", "4-16-4", "", 1, 1);

        Panes.SetSQL("SELECT * FROM DimNeexec ORDER BY ID");
        Panes.KeyFields = "ID";
        Panes.Open();
        ExecutedPanes.SetSQL("SELECT * FROM DimExec ORDER BY ID");
        ExecutedPanes.KeyFields = "ID";
        ExecutedPanes.Open();
        ExecutedOrders.SetSQL("SELECT * FROM ComExec ORDER BY ID");
        ExecutedOrders.Open();
        Context.Sql().uqComNeexec.Close(); // opened empty by the connection
        Context.Sql().uqComNeexec.Open();

        Module = std::make_unique<TModulRapoarte>(
            Context, ReportsDir5(), DataRoot5(),
            [this](TPreparedReport report, const QString&) {
                const QString pdf = Out.filePath(report.name + ".pdf");
                ExportReportPdf(report, pdf, TPdfInfo {report.name, {}, {}});
                Shown.push_back(std::move(report));
                Pdfs << pdf;
            },
            TAlegeriRaport {[this](const QString& text, int valueType) {
                                Asked << text + QString::number(valueType);
                                return EmptyLabels;
                            },
                [this](const QStringList& values) {
                    Offered = values;
                    return Chosen;
                }},
            Messages);
        Module->Lentrix = "/opt/lentrix";
        ASSERT_TRUE(QDir().mkpath(Out.filePath("export")));
        Module->SetariExport = [this] {
            TSetariExportConsum setari;
            setari.Format.Path = Out.filePath("export") + "/";
            return setari;
        };
    }

    void TearDown() override
    {
        Module.reset();
        Context.Sql().CloseAll();
        QDir(DataRoot5()).removeRecursively();
    }

    void Pane(const char* table, int order, const char* name, const char* desc, int x, int y, int pieces,
        const char* glass1, const char* glass2, const char* type, const char* irregular, int element, int filling)
    {
        Context.Sql().ucVL.ExecSQL(
            QStringLiteral("INSERT INTO %1 (IDCom, Fisier, Descriere, Descriere2, X, Y, NrBuc, CodGeam1, CodGeam2, "
                           "CodGeam3, CodDist1, CodDist2, DenTermopan, FormaNereg, Sprosuri, InCercevea, ObsOchi, "
                           "CodUnicElement_Fereastra, NrUmplutura) "
                           "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, '', 'D16', '', ?, ?, '', '', '', ?, ?)")
                .arg(table),
            {order, name, desc, x, y, pieces, glass1, glass2, type, irregular, element, filling});
    }

    TTabCurent FirstTab()
    {
        return {TTabRapoarte::ComenziInLucru, {{1, "1203 Pop", "CI", true}, {2, "1204 Ion", "", true}}, &Panes,
            &Context.Sql().uqComNeexec, {}};
    }
    TTabCurent SecondTab()
    {
        return {TTabRapoarte::ComenziExecutate, {{10, "1100 Vechi", "CI", true}}, &ExecutedPanes, &ExecutedOrders,
            {10, "1100 Vechi", "CI", true}};
    }

    // The text of the last PDF, with its page count checked.
    QString LastPdf(int pages)
    {
        EXPECT_FALSE(Pdfs.isEmpty());
        if (Pdfs.isEmpty())
            return {};
        EXPECT_EQ(testing::PdfPageCount(Pdfs.last()), pages) << Pdfs.last().toStdString();
        return testing::PdfText(Pdfs.last());
    }

    ScriptedUserPrompt Prompt;
    ScriptedShell Shell;
    TSystemClock Clock;
    TApplicationContext Context {Prompt, Shell, Clock};
    TSqlQuery Panes {&Context.Sql().ucVL, "uqDimNeexecV"};
    TSqlQuery ExecutedPanes {&Context.Sql().ucVL, "uqDimExecV"};
    TSqlQuery ExecutedOrders {&Context.Sql().ucVL, "uqComExecV"};
    TMesaje Messages;
    QTemporaryDir Out;
    std::unique_ptr<TModulRapoarte> Module;
    std::vector<TPreparedReport> Shown;
    QStringList Pdfs;
    QStringList Asked;
    int EmptyLabels = 3;
    QStringList Offered;
    std::optional<QStringList> Chosen;
};

TEST_F(ReportCommands, ConsumptionReportsOfBothTabs)
{
    struct Case {
        void (*command)(TApplicationContext&, TModulRapoarte&, const TTabCurent&);
        bool second;
        QStringList texts;
        QStringList absent;
    };
    const Case cases[] = {
        {ListConsumpepozitie, false, {"Consum pe pozitie", "Comanda 1203 Pop", "Comanda 1204 Ion", "Float 6"},
            {"1100 Vechi"}},
        {ListConsumpecomanda, false, {"Consum pe comanda", "Comanda 1203 Pop", "Comanda 1204 Ion", "Float 6"}, {}},
        {Consumpecomenzicumulate, false, {"Consum pe comanda", "Total"}, {}},
        {Consumpetipuridetermopane, false, {"Consum pe tipuri de termopane", "4-16-4", "6-16-4"}, {}},
        {ListConsumpepozitie, true, {"Consum pe pozitie", "Comanda 1100 Vechi", "Float 4"}, {"1203 Pop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.first().toStdString() + (c.second ? " (executed)" : ""));
        const size_t before = Shown.size();
        c.command(Context, *Module, c.second ? SecondTab() : FirstTab());
        ASSERT_EQ(Shown.size(), before + 1);
        const QString text = LastPdf(1);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        for (const QString& missing : c.absent)
            EXPECT_FALSE(text.contains(missing)) << missing.toStdString();
    }
    EXPECT_TRUE(Prompt.Messages().isEmpty()) << Prompt.Messages().join("\n").toStdString();

    // The executed tab without its panes loaded calculates nothing, and the
    // last consumption is not shown again as if it were theirs.
    ExecutedPanes.Close();
    const size_t before = Shown.size();
    ListConsumpepozitie(Context, *Module, SecondTab());
    EXPECT_EQ(Shown.size(), before);
}

TEST_F(ReportCommands, AReportOfOneOrderCarriesItsNameForTheSavedCopy)
{
    TTabCurent one = FirstTab();
    one.Fisiere[1].Ales = false;
    const struct {
        const char* what;
        TTabCurent tab;
        const char* subject;
    } cases[] = {
        {"two ticked", FirstTab(), ""},
        {"one ticked", one, "1203 Pop"},
        {"one executed", SecondTab(), "1100 Vechi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListConsumpecomanda(Context, *Module, c.tab);
        ASSERT_FALSE(Shown.empty());
        EXPECT_EQ(Shown.back().subject, c.subject);
        EXPECT_EQ(Shown.back().name, "ConsumPeComanda");
        Dimensiunitermopane(*Module, c.tab);
        EXPECT_EQ(Shown.back().name, "DimTermopane");
        EXPECT_EQ(Shown.back().subject, c.subject);
    }
}

TEST_F(ReportCommands, UnitAndGlassLabels)
{
    Chosen = std::nullopt; // the type choice cancelled: every pane
    ListEtichetetermopan(*Module, FirstTab(), 1);
    EXPECT_EQ(Asked, QStringList {"Nr. etichete goale:3"});
    EXPECT_EQ(Offered, QStringList({"4-16-4", "6-16-4"}));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].name, "EticheteTermopan");
    EXPECT_EQ(Module->DateList.cdsEticTerm.RecordCount(), 3 + 2 + 1 + 3);
    QString text = LastPdf(1);
    for (const QString& expected :
        {QString("1000 x 500"), QString("1200 x 900"), PaneCodeText(555, 2, 1), FileCodeText(556, 3)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // One page of labels looked at as an image: the first label after the
    // three empty places carries dark bars, the empty places none.
    const TPreparedPage& page = Shown[0].pages[0];
    const QImage image = RenderReportPage(page, 100);
    const auto codes = testing::FindItems(page, "CodBare");
    ASSERT_EQ(codes.size(), 6u);
    auto darkIn = [&](const QRectF& mm) {
        int dark = 0;
        const double s = 100 / 25.4;
        for (int y = int(mm.top() * s); y < int(mm.bottom() * s); ++y)
            for (int x = int(mm.left() * s); x < int(mm.right() * s); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(darkIn(codes[0]->rect), 200) << "bars drawn";
    EXPECT_EQ(darkIn(QRectF(0, 0, 210, 37)), 0) << "the first row of three empty labels stays blank";
    image.save(QStringLiteral(VITRALO_BINARY_DIR "/labels-page.png"));

    Chosen = QStringList {"6-16-4"};
    ListEtichetetermopan(*Module, FirstTab(), 2);
    EXPECT_EQ(Shown.back().name, "EticheteTermopan2");
    text = LastPdf(1);
    EXPECT_TRUE(text.contains("1200 x 900"));
    EXPECT_FALSE(text.contains("1000 x 500"));

    Chosen = QStringList {"G6"};
    Etichetegeam(*Module, FirstTab());
    EXPECT_EQ(Offered, QStringList({"G4", "G6"}));
    EXPECT_EQ(Shown.back().name, "EticheteGeam");
    EXPECT_EQ(Module->DateList.cdsEticGeam.RecordCount(), 3 + 3);
    text = LastPdf(1);
    EXPECT_TRUE(text.contains("G6")) << text.toStdString();
    EXPECT_TRUE(text.contains(PaneCodeText(556, 1, 0))) << text.toStdString();

    Chosen = std::nullopt;
    Etichetegeam(*Module, FirstTab());
    EXPECT_EQ(Shown.size(), 3u) << "a cancelled glass choice prints nothing";

    EmptyLabels = 30;
    Chosen = QStringList {"4-16-4"};
    ListEtichetetermopan(*Module, SecondTab(), 1);
    text = LastPdf(2);
    EXPECT_TRUE(text.contains("700 x 400")) << text.toStdString();
}

TEST_F(ReportCommands, DimensionReportsAndTheProFormaKeepingItsPrices)
{
    Dimensiunitermopane(*Module, FirstTab());
    QString text = LastPdf(1);
    EXPECT_TRUE(text.contains("Dimensiuni termopane"));
    EXPECT_TRUE(text.contains("1204 Ion"));
    EXPECT_EQ(Module->DateList.frxDimTermopaneDS.DataSet, &Panes);

    Panes.SetIndexFieldNames("Y");
    Dimensiunidistantieri(*Module, FirstTab());
    text = LastPdf(1);
    EXPECT_TRUE(text.contains("Dimensiuni distantieri"));
    EXPECT_TRUE(text.contains("D16"));
    EXPECT_EQ(Panes.IndexFieldNames(), "Y") << "the pane order is put back";

    Proformatermopan(Context, *Module, FirstTab());
    text = LastPdf(1);
    EXPECT_TRUE(text.contains("Proforma"));
    EXPECT_TRUE(text.contains("100.00")) << text.toStdString();
    const QStringList stored = vitralo::testing::QueryRows(
        Context.Sql().ucVL, "SELECT Descriere, ROUND(SupPtPret, 6), ROUND(Pret, 6), Valuta FROM DimNeexec ORDER BY ID");
    // 0.48 m2 irregular: (100 + 10 %) x 0.48 + 5; the third line has no matching type.
    EXPECT_EQ(stored, QStringList({"P1|1|100|RON", "P2|0.48|57.8|RON", "P1|||"})) << stored.join("\n").toStdString();

    Modificare(Context, *Module);
    ASSERT_EQ(Shell.Calls().size(), 1u);
    EXPECT_EQ(Shell.Calls()[0].program, ReportsDir5() + "ProformaTermopane.fr3");

    // On a desktop where no program opens the template the user is told so.
    const qsizetype told = Prompt.Messages().size();
    Shell.startsSucceed = false;
    Modificare(Context, *Module);
    ASSERT_EQ(Prompt.Messages().size(), told + 1);
    EXPECT_TRUE(Prompt.Messages().last().contains("ProformaTermopane.fr3")) << Prompt.Messages().last().toStdString();

    // And when the desktop's launcher starts and only then finds no program.
    Shell.startsSucceed = true;
    Shell.launcherFails = true;
    Modificare(Context, *Module);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Prompt.Messages().size() == told + 2; }));
    EXPECT_TRUE(Prompt.Messages().last().contains("ProformaTermopane.fr3")) << Prompt.Messages().last().toStdString();
}

TEST_F(ReportCommands, ConsumptionExportsOnePerTickedOrderAndTheExecutedOne)
{
    TTabCurent tab = FirstTab();
    tab.Fisiere[1].Ales = false;
    tab.Fisiere.push_back({2, "1204 Ion", "", true});
    for (auto command :
        {Exportaconsumulcomenziiselectate, Exportaconsumulpetermopan, Exportaconsumultotalalcomenziiselectate}) {
        command(Context, *Module, tab);
    }
    Exportaconsumulcomenziiselectate(Context, *Module, SecondTab());
    QStringList started;
    for (const auto& call : Shell.Calls()) {
        EXPECT_EQ(call.program, "/opt/lentrix");
        started << QFileInfo(call.arguments.value(0)).fileName();
    }
    EXPECT_EQ(started,
        QStringList({"1203 Pop.cds", "1204 Ion.cds", "1203 Pop.cds", "1204 Ion.cds", "1203 Pop.cds", "1204 Ion.cds",
            "1100 Vechi.cds"}));
    TMemDataSet exported;
    exported.LoadFromFile(Out.filePath("export/1100 Vechi.cds"));
    EXPECT_GT(exported.RecordCount(), 0);
    EXPECT_EQ(exported.FieldCount(), 13);

    // An executed tab without an order in its grid exports nothing.
    TTabCurent empty = SecondTab();
    empty.ComandaCurenta = {};
    Exportaconsumulcomenziiselectate(Context, *Module, empty);
    EXPECT_EQ(Shell.Calls().size(), 7u);
    EXPECT_EQ(QDir(Out.filePath("export")).entryList(QDir::Files).size(), 3);
}

} // namespace
} // namespace vitralo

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
        ASSERT_TRUE(context.Sql().Conecteaza());
        ASSERT_TRUE(QDir().mkpath(ReportsDir5()));
        const QDir shipped(QStringLiteral(VITRALO_SOURCE_DIR "/templates"));
        for (const QString& file : shipped.entryList({"*.fr3"}))
            ASSERT_TRUE(QFile::copy(shipped.filePath(file), ReportsDir5() + file));
        TSqlConnection& c = context.Sql().ucVL;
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

        panes.SetSQL("SELECT * FROM DimNeexec ORDER BY ID");
        panes.KeyFields = "ID";
        panes.Open();
        executedPanes.SetSQL("SELECT * FROM DimExec ORDER BY ID");
        executedPanes.KeyFields = "ID";
        executedPanes.Open();
        executedOrders.SetSQL("SELECT * FROM ComExec ORDER BY ID");
        executedOrders.Open();
        context.Sql().uqComNeexec.Close(); // opened empty by the connection
        context.Sql().uqComNeexec.Open();

        module = std::make_unique<TModulRapoarte>(
            context, ReportsDir5(), DataRoot5(),
            [this](TPreparedReport report, const QString&) {
                const QString pdf = out.filePath(report.name + ".pdf");
                ExportReportPdf(report, pdf, TPdfInfo {report.name, {}, {}});
                shown.push_back(std::move(report));
                pdfs << pdf;
            },
            TAlegeriRaport {[this](const QString& text, int valueType) {
                                asked << text + QString::number(valueType);
                                return emptyLabels;
                            },
                [this](const QStringList& values) {
                    offered = values;
                    return chosen;
                }},
            messages);
        module->Lentrix = "/opt/lentrix";
        ASSERT_TRUE(QDir().mkpath(out.filePath("export")));
        module->SetariExport = [this] {
            TSetariExportConsum setari;
            setari.Format.Path = out.filePath("export") + "/";
            return setari;
        };
    }

    void TearDown() override
    {
        module.reset();
        context.Sql().CloseAll();
        QDir(DataRoot5()).removeRecursively();
    }

    void Pane(const char* table, int order, const char* name, const char* desc, int x, int y, int pieces,
        const char* glass1, const char* glass2, const char* type, const char* irregular, int element, int filling)
    {
        context.Sql().ucVL.ExecSQL(
            QStringLiteral("INSERT INTO %1 (IDCom, Fisier, Descriere, Descriere2, X, Y, NrBuc, CodGeam1, CodGeam2, "
                           "CodGeam3, CodDist1, CodDist2, DenTermopan, FormaNereg, Sprosuri, InCercevea, ObsOchi, "
                           "CodUnicElement_Fereastra, NrUmplutura) "
                           "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, '', 'D16', '', ?, ?, '', '', '', ?, ?)")
                .arg(table),
            {order, name, desc, x, y, pieces, glass1, glass2, type, irregular, element, filling});
    }

    TTabCurent FirstTab()
    {
        return {TTabRapoarte::ComenziInLucru, {{1, "1203 Pop", "CI", true}, {2, "1204 Ion", "", true}}, &panes,
            &context.Sql().uqComNeexec, {}};
    }
    TTabCurent SecondTab()
    {
        return {TTabRapoarte::ComenziExecutate, {{10, "1100 Vechi", "CI", true}}, &executedPanes, &executedOrders,
            {10, "1100 Vechi", "CI", true}};
    }

    // The text of the last PDF, with its page count checked.
    QString LastPdf(int pages)
    {
        EXPECT_FALSE(pdfs.isEmpty());
        if (pdfs.isEmpty())
            return {};
        EXPECT_EQ(test::PdfPageCount(pdfs.last()), pages) << pdfs.last().toStdString();
        return test::PdfText(pdfs.last());
    }

    ScriptedUserPrompt prompt;
    ScriptedShell shell;
    TSystemClock clock;
    TApplicationContext context {prompt, shell, clock};
    TSqlQuery panes {&context.Sql().ucVL, "uqDimNeexecV"};
    TSqlQuery executedPanes {&context.Sql().ucVL, "uqDimExecV"};
    TSqlQuery executedOrders {&context.Sql().ucVL, "uqComExecV"};
    TMesaje messages;
    QTemporaryDir out;
    std::unique_ptr<TModulRapoarte> module;
    std::vector<TPreparedReport> shown;
    QStringList pdfs;
    QStringList asked;
    int emptyLabels = 3;
    QStringList offered;
    std::optional<QStringList> chosen;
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
        const size_t before = shown.size();
        c.command(context, *module, c.second ? SecondTab() : FirstTab());
        ASSERT_EQ(shown.size(), before + 1);
        const QString text = LastPdf(1);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        for (const QString& missing : c.absent)
            EXPECT_FALSE(text.contains(missing)) << missing.toStdString();
    }
    EXPECT_TRUE(prompt.Messages().isEmpty()) << prompt.Messages().join("\n").toStdString();

    // The executed tab without its panes loaded calculates nothing, and the
    // last consumption is not shown again as if it were theirs.
    executedPanes.Close();
    const size_t before = shown.size();
    ListConsumpepozitie(context, *module, SecondTab());
    EXPECT_EQ(shown.size(), before);
}

TEST_F(ReportCommands, UnitAndGlassLabels)
{
    chosen = std::nullopt; // the type choice cancelled: every pane
    ListEtichetetermopan(*module, FirstTab(), 1);
    EXPECT_EQ(asked, QStringList {"Nr. etichete goale:3"});
    EXPECT_EQ(offered, QStringList({"4-16-4", "6-16-4"}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "EticheteTermopan");
    EXPECT_EQ(module->DateList.cdsEticTerm.RecordCount(), 3 + 2 + 1 + 3);
    QString text = LastPdf(1);
    for (const QString& expected :
        {QString("1000 x 500"), QString("1200 x 900"), PaneCodeText(555, 2, 1), FileCodeText(556, 3)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // One page of labels looked at as an image: the first label after the
    // three empty places carries dark bars, the empty places none.
    const TPreparedPage& page = shown[0].pages[0];
    const QImage image = RenderReportPage(page, 100);
    const auto codes = test::FindItems(page, "CodBare");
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

    chosen = QStringList {"6-16-4"};
    ListEtichetetermopan(*module, FirstTab(), 2);
    EXPECT_EQ(shown.back().name, "EticheteTermopan2");
    text = LastPdf(1);
    EXPECT_TRUE(text.contains("1200 x 900"));
    EXPECT_FALSE(text.contains("1000 x 500"));

    chosen = QStringList {"G6"};
    Etichetegeam(*module, FirstTab());
    EXPECT_EQ(offered, QStringList({"G4", "G6"}));
    EXPECT_EQ(shown.back().name, "EticheteGeam");
    EXPECT_EQ(module->DateList.cdsEticGeam.RecordCount(), 3 + 3);
    text = LastPdf(1);
    EXPECT_TRUE(text.contains("G6")) << text.toStdString();
    EXPECT_TRUE(text.contains(PaneCodeText(556, 1, 0))) << text.toStdString();

    chosen = std::nullopt;
    Etichetegeam(*module, FirstTab());
    EXPECT_EQ(shown.size(), 3u) << "a cancelled glass choice prints nothing";

    emptyLabels = 30;
    chosen = QStringList {"4-16-4"};
    ListEtichetetermopan(*module, SecondTab(), 1);
    text = LastPdf(2);
    EXPECT_TRUE(text.contains("700 x 400")) << text.toStdString();
}

TEST_F(ReportCommands, DimensionReportsAndTheProFormaKeepingItsPrices)
{
    Dimensiunitermopane(*module, FirstTab());
    QString text = LastPdf(1);
    EXPECT_TRUE(text.contains("Dimensiuni termopane"));
    EXPECT_TRUE(text.contains("1204 Ion"));
    EXPECT_EQ(module->DateList.frxDimTermopaneDS.DataSet, &panes);

    panes.SetIndexFieldNames("Y");
    Dimensiunidistantieri(*module, FirstTab());
    text = LastPdf(1);
    EXPECT_TRUE(text.contains("Dimensiuni distantieri"));
    EXPECT_TRUE(text.contains("D16"));
    EXPECT_EQ(panes.IndexFieldNames(), "Y") << "the pane order is put back";

    Proformatermopan(context, *module, FirstTab());
    text = LastPdf(1);
    EXPECT_TRUE(text.contains("Proforma"));
    EXPECT_TRUE(text.contains("100.00")) << text.toStdString();
    const QStringList stored = vitralo::testing::QueryRows(
        context.Sql().ucVL, "SELECT Descriere, ROUND(SupPtPret, 6), ROUND(Pret, 6), Valuta FROM DimNeexec ORDER BY ID");
    // 0.48 m2 irregular: (100 + 10 %) x 0.48 + 5; the third line has no matching type.
    EXPECT_EQ(stored, QStringList({"P1|1|100|RON", "P2|0.48|57.8|RON", "P1|||"})) << stored.join("\n").toStdString();

    Modificare(context, *module);
    ASSERT_EQ(shell.Calls().size(), 1u);
    EXPECT_EQ(shell.Calls()[0].program, ReportsDir5() + "ProformaTermopane.fr3");
}

TEST_F(ReportCommands, ConsumptionExportsOnePerTickedOrderAndTheExecutedOne)
{
    TTabCurent tab = FirstTab();
    tab.Fisiere[1].Ales = false;
    tab.Fisiere.push_back({2, "1204 Ion", "", true});
    for (auto command :
        {Exportaconsumulcomenziiselectate, Exportaconsumulpetermopan, Exportaconsumultotalalcomenziiselectate}) {
        command(context, *module, tab);
    }
    Exportaconsumulcomenziiselectate(context, *module, SecondTab());
    QStringList started;
    for (const auto& call : shell.Calls()) {
        EXPECT_EQ(call.program, "/opt/lentrix");
        started << QFileInfo(call.arguments.value(0)).fileName();
    }
    EXPECT_EQ(started,
        QStringList({"1203 Pop.cds", "1204 Ion.cds", "1203 Pop.cds", "1204 Ion.cds", "1203 Pop.cds", "1204 Ion.cds",
            "1100 Vechi.cds"}));
    TMemDataSet exported;
    exported.LoadFromFile(out.filePath("export/1100 Vechi.cds"));
    EXPECT_GT(exported.RecordCount(), 0);
    EXPECT_EQ(exported.FieldCount(), 13);

    // An executed tab without an order in its grid exports nothing.
    TTabCurent empty = SecondTab();
    empty.ComandaCurenta = {};
    Exportaconsumulcomenziiselectate(context, *module, empty);
    EXPECT_EQ(shell.Calls().size(), 7u);
    EXPECT_EQ(QDir(out.filePath("export")).entryList(QDir::Files).size(), 3);
}

} // namespace
} // namespace vitralo

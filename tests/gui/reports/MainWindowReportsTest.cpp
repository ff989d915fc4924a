// The "Document" and "Export" menus and the "OptiGeam" previews through the
// real main window, over a small shop on the embedded database. Every modal
// window the commands open is answered by a script, so nothing blocks.

#include "app/executed/TabComenziExecutate.h"
#include "app/executed/TabOptimizariExecutate.h"
#include "app/mainwindow/MainForm.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/orders/FormCheckList.h"
#include "app/orders/FormReadValue.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/settings/FormSetariVL.h"
#include "app/settings/PaginaExportConsum.h"
#include "app/settings/SetariModel.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/ProgramVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "optimisation/stream/OptimizareStream.h"
#include "platform/dataset/Field.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/report/preview/FormPreview.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/product/CodeTexts.h"
#include "shared/product/DataFolders.h"
#include "support/ConsumptionTestSupport.h"
#include "support/FakeClock.h"
#include "support/ReportTestSupport.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vitralo::testing {
namespace {

// Answers the modal windows of the report commands as a user would: the
// number of empty labels, the check list (some values unticked), the
// preview (looked at and closed); the optimisation window is handed to a
// step of the test. Anything else is noted and closed.
class ModalScript {
public:
    // The timer ticks in whichever event loop is running, including the nested one of a modal
    // window. That is how a window gets its answer while the command that opened it is still
    // blocked.
    ModalScript()
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Step(); });
        FTimer.start();
    }

    int emptyLabels = 0;
    QStringList untick;
    QStringList offered; // the check list's values, last shown
    // Runs once. Step takes the function out with std::exchange before it schedules the call,
    // since the window is still modal at the next tick, 5 ms later, and would otherwise get the
    // step again.
    std::function<void(TFormOptiGeam&)> optimisation;
    std::vector<TPreparedReport> previews;
    // Class names of windows no branch knows. Tests check that the list is empty, so an unexpected
    // message box shows up by its type.
    QStringList others;

    // Needs at least one preview, as back() on an empty vector is undefined. Tests assert the
    // number of previews first.
    const TPreparedReport& Last() const { return previews.back(); }
    QStringList LastTexts() const
    {
        QStringList texts;
        for (const TPreparedPage& page : Last().pages)
            texts << testing::PageTexts(page);
        return texts;
    }
    // The texts of the items with this name over the whole last report, in page order, so label
    // codes can be compared as one list.
    QStringList LastItems(const QString& name) const
    {
        QStringList texts;
        for (const TPreparedPage& page : Last().pages)
            for (const TReportItem* item : testing::FindItems(page, name))
                texts << item->text;
        return texts;
    }

private:
    // Answers one window per tick. With windows on top of each other the active modal one is the
    // topmost, so a preview opened from the optimisation window is closed first and the window
    // below gets its turn again.
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        if (auto* preview = qobject_cast<TFormPreview*>(modal)) {
            // The report is taken before the window is accepted, because hiding a preview clears
            // its pages.
            previews.push_back(preview->Report());
            preview->accept();
        } else if (auto* value = qobject_cast<TFormReadValue*>(modal)) {
            value->Edit1->setText(QString::number(emptyLabels));
            value->OK->click();
        } else if (auto* list = qobject_cast<TFormCheckList*>(modal)) {
            // The list is emptied first, so it holds the values of the latest check list and not a
            // mix of several.
            offered.clear();
            for (int i = 0; i < list->Count(); ++i) {
                const QString text = list->CheckListBox1->item(i)->text();
                offered << text;
                // Values are just taken off. Those not named keep the state the program gave them,
                // so the default choice is tested too.
                if (untick.contains(text))
                    list->SetChecked(i, false);
            }
            list->ButtonOK->click();
        } else if (auto* form = qobject_cast<TFormOptiGeam*>(modal)) {
            // Its buttons open the preview from their own event, while this
            // watcher goes on answering.
            if (optimisation)
                QTimer::singleShot(0, form, [form, step = std::exchange(optimisation, nullptr)] { step(*form); });
        } else {
            others << QString::fromUtf8(modal->metaObject()->className());
            // Closing the unknown window lets the blocked command return, so the test can fail on
            // the noted name instead of hanging.
            modal->close();
        }
    }

    // Declared last, so it is destroyed first and no tick can reach fields that are already gone.
    QTimer FTimer;
};

// One glass type's stored plan of one sheet with one pane of order "1100 Vechi".
QByteArray StoredPlan()
{
    TGeamOpti g;
    g.Cod = QStringLiteral("G4");
    g.Denumire = QStringLiteral("Float 4");
    // The same number stands in the Optimizari row that Seed inserts with this plan.
    g.NrOpti = 31;
    g.vNrColiIn = 1;
    g.Opti.resize(1);
    g.Opti[0].X = 2000;
    g.Opti[0].Y = 1000;
    g.Opti[0].Coala = true;
    // The cut covers the whole sheet of 2000 x 1000, and the pane of 700 x 400 sits in it. The
    // plan is thus as small as it can be while still having something to draw.
    g.Opti[0].PasTaiere = std::make_unique<TPasTaiere>();
    g.Opti[0].PasTaiere->X = 2000;
    g.Opti[0].PasTaiere->Y = 1000;
    g.Opti[0].PasTaiere->Geam = std::make_unique<TDeOptimizat>();
    g.Opti[0].PasTaiere->Geam->X = 700;
    g.Opti[0].PasTaiere->Geam->Y = 400;
    g.Opti[0].PasTaiere->Geam->NumeCom = QStringLiteral("1100 Vechi");
    QByteArray b;
    // The plan is stored in the program's own stream format, so the preview reads it back the way
    // it reads a real one.
    WriteOptimizare(b, g);
    return b;
}

// A small shop: two orders in work (three pane lines of two unit types), one
// executed order of this month with its stored plan, glass with stock and
// settings, a spacer, a priced unit type, the shipped templates, and the
// consumption export going to a folder of the test.
class MainWindowReports : public ::testing::Test {
protected:
    // The order matters: the templates, the database, the settings and the ini file are in place
    // before the program starts and reads them. The program and its main window are created last.
    void SetUp() override
    {
        SetDecimalSeparator(u'.');
        // Data left by an interrupted run would add orders to the shop and break the counts, so
        // the folder goes first.
        QDir(DataRoot5()).removeRecursively();
        ASSERT_TRUE(FProgramFolder.isValid());
        const QDir shipped(QStringLiteral(VITRALO_SOURCE_DIR "/templates"));
        // The templates are put in the program's folder, not in the reports folder. The tests
        // later expect them under ReportsDir5(), which this fixture does not fill itself.
        const QString originals = FProgramFolder.filePath(QStringLiteral("RapoarteOriginale"));
        ASSERT_TRUE(QDir().mkpath(originals));
        for (const QString& file : shipped.entryList({QStringLiteral("*.fr3")}))
            ASSERT_TRUE(QFile::copy(shipped.filePath(file), originals + QLatin1Char('/') + file));
        {
            // The block ends this connection before the program opens the same embedded database.
            TDateGeamSQL data;
            ASSERT_TRUE(data.Conecteaza());
            Seed(data.ucVL);
        }
        {
            // The export folder is read, changed and saved through the settings model, so the
            // other settings keep their values and the program finds the new path when it starts.
            TSetariModel setari(TCaiSetari::Program());
            setari.Citeste();
            setari.ExportConsum.Path = FProgramFolder.filePath(QStringLiteral("export"));
            setari.Salveaza();
            ASSERT_TRUE(QDir().mkpath(setari.ExportConsum.Path));
        }
        // The first-start block is behind this shop.
        TMemIniFile ini(DataRoot5() + QStringLiteral("Vitralo.ini"));
        ini.WriteBool(QStringLiteral("Vitralo"), QStringLiteral("TestOpti"), true);
        ini.UpdateFile();

        // The context is given the scripted prompt, shell and clock, so the commands speak to
        // these and not to the desktop.
        FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
        TOptiuniMain optiuni;
        optiuni.folderProgram = FProgramFolder.path();
        FProgram = std::make_unique<TProgramVitralo>(*FContext, optiuni);
        ASSERT_TRUE(FProgram->Porneste());
        FMain = FProgram->Main();
        FMain->show();
        FInLucru = FMain->findChild<TTabComenziInLucru*>();
        ASSERT_NE(FInLucru, nullptr);
        // The tests tick orders by position, 0 for "1203 Pop" and 1 for "1204 Ion", so both must
        // be loaded.
        ASSERT_EQ(FInLucru->Fisiere.size(), 2u);
    }
    void TearDown() override
    {
        // The program was built on the context, so it goes first. The data folder is removed after
        // both are gone and the database is no longer in use.
        FProgram.reset();
        FContext.reset();
        QDir(DataRoot5()).removeRecursively();
    }

    static void Seed(TSqlConnection& c)
    {
        c.ExecSQL("INSERT INTO umpluturi (Cod_Mag, Denumire, Tip_Profil, UM, Consum, Pret, Grosime, ProcentRABAT, "
                  "ProcentVAMA, ProcentALTETAXE, ProcentPIERDERE, Valuta, CategorieConsum, Functii) VALUES "
                  "('G4', 'Float 4', 'Geam', 'mp', 'S', 10, 4, 0, 0, 0, 0, 'RON', 'Geam', ''), "
                  "('G6', 'Float 6', 'Geam', 'mp', 'S', 15, 6, 0, 0, 0, 0, 'RON', 'Geam', ''), "
                  "('D16', 'Distantier 16', 'TipDist', 'm', 'P', 3, 16, 0, 0, 0, 0, 'RON', 'TipDist', '')");
        c.ExecSQL("INSERT INTO Valuta (Denumire, Valoare, Ordine) VALUES ('RON', 1, 1)");
        // Only 4-16-4 has a price. The 6-16-4 panes further down have no row here, which gives the
        // proforma a line it cannot price.
        c.ExecSQL("INSERT INTO Termopane (Denumire, Pret, Valuta, AdausProcentFormaNereg, AdausFixFormaNereg, "
                  "SuprafataMinima, CodGeam1, CodGeam2, CodGeam3, CodDist1, CodDist2) "
                  "VALUES ('4-16-4', 100, 'RON', 10, 5, 0.3, 'G4', 'G4', '', 'D16', '')");
        c.ExecSQL("INSERT INTO ComNeexec (ID, Fisier, CodIntern, CodUnicOferta, DataLivrare, CodCicluProd) VALUES "
                  "(1, '1203 Pop', 'CI', 555, '2026-12-20', 7), (2, '1204 Ion', '', 556, '2026-12-21', 7)");
        // The tabs of executed work show one month at a time and the tests pick the current one,
        // so the executed order and its plan are dated the first of this month.
        const QDate luna(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        c.ExecSQL("INSERT INTO ComExec (ID, Fisier, CodIntern, CodUnicOferta, DataIncepere) "
                  "VALUES (10, '1100 Vechi', 'CV', 557, ?)",
            {luna});
        // The numbers after the irregular mark are the element and the filling. P1 has two pieces
        // and starts at element 1, so they take 1 and 2, and P2 goes on from 3.
        Pane(c, "DimNeexec", 1, "1203 Pop", "P1", 1000, 500, 2, "G4", "4-16-4", "", 1, 1);
        Pane(c, "DimNeexec", 1, "1203 Pop", "P2", 800, 600, 1, "G4", "4-16-4", "X", 3, 1);
        Pane(c, "DimNeexec", 2, "1204 Ion", "P1", 1200, 900, 3, "G6", "6-16-4", "", 1, 0);
        Pane(c, "DimExec", 10, "1100 Vechi", "P9", 700, 400, 2, "G4", "4-16-4", "", 1, 1);
        c.ExecSQL("INSERT INTO Optimizari (Data, NrOpti, Opti) VALUES (?, 31, ?)", {luna, StoredPlan()});
        c.ExecSQL("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala, Exclus, CodRest) "
                  "VALUES ('G4', 'Float 4', 2000, 1000, 5, 'X', '', 0)");
        c.ExecSQL("INSERT INTO SetariOptiGeam (Cod, Denumire, RefolosireResturi, AruncaXsauY, AruncaXsiY, "
                  "LatMinTaiere, GrosimeDisc, Rotire, SlefuireLowE, DirPrimaTaietura) "
                  "VALUES ('G4', 'Float 4', 8, 200, 300, 10, 2.5, 'X', '', 0)");
    }
    // A pane line whose first and second glass is `glass`.
    static void Pane(TSqlConnection& c, const char* table, int order, const char* name, const char* desc, int x, int y,
        int pieces, const char* glass, const char* type, const char* irregular, int element, int filling)
    {
        // A table name cannot be bound as a parameter, so it is put into the text while the values
        // are bound. The orders in work and the executed ones share these columns, so one
        // statement serves both tables. The glass is bound twice, for the first and the second
        // pane.
        c.ExecSQL(QStringLiteral("INSERT INTO %1 (IDCom, Fisier, Descriere, Descriere2, X, Y, NrBuc, CodGeam1, "
                                 "CodGeam2, CodGeam3, CodDist1, CodDist2, DenTermopan, FormaNereg, Sprosuri, "
                                 "InCercevea, ObsOchi, CodUnicElement_Fereastra, NrUmplutura) "
                                 "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, '', 'D16', '', ?, ?, '', '', '', ?, ?)")
                      .arg(QString::fromLatin1(table)),
            {order, name, desc, x, y, pieces, glass, glass, type, irregular, element, filling});
    }

    // Asks through the program's own connection, so a test sees what the program has stored.
    QVariant Sql(const QString& sql) { return FContext->Sql().ucVL.ExecScalar(sql); }
    // trigger() returns when the command is done, including the modal windows ModalScript answers
    // on the way. On a disabled action it does nothing, so a command that is switched off shows up
    // as a missing effect.
    void Run(const char* command) { FMain->Actiune(QString::fromLatin1(command))->trigger(); }
    // The argument lists of the starts whose program path ends in the given name, one text per
    // start. Matching the end leaves the folder of the program open.
    QStringList Started(const QString& program) const
    {
        QStringList arguments;
        for (const ScriptedShell::Call& call : FShell.Calls())
            if (call.program.endsWith(program))
                arguments << call.arguments.join(QLatin1Char(' '));
        return arguments;
    }
    QString ExportFile(const QString& order) const
    {
        return FProgramFolder.filePath(QStringLiteral("export/") + order + QStringLiteral(".cds"));
    }

    // The prompt, the shell and the clock are declared before the context and the program that use
    // them, so they are destroyed after them.
    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    FakeClock FClock;
    QTemporaryDir FProgramFolder;
    std::unique_ptr<TApplicationContext> FContext;
    std::unique_ptr<TProgramVitralo> FProgram;
    TMain* FMain = nullptr;
    TTabComenziInLucru* FInLucru = nullptr;
    ModalScript FModal;
};

TEST_F(MainWindowReports, DocumentMenuOverTheTickedOrdersInWork)
{
    FInLucru->BifeazaComanda(0, true);
    FInLucru->BifeazaComanda(1, true);
    ASSERT_TRUE(FInLucru->uqDimNeexecV.Active());

    // Unit labels: two empty places, the 6-16-4 type unticked.
    FModal.emptyLabels = 2;
    FModal.untick = QStringList {QStringLiteral("6-16-4")};
    Run("ListEtichetetermopan1");
    ASSERT_EQ(FModal.previews.size(), 1u);
    EXPECT_EQ(FModal.Last().name, "EticheteTermopan");
    EXPECT_EQ(FModal.offered, QStringList({"4-16-4", "6-16-4"}));
    // P1 has two pieces and P2 one, which gives the codes of elements 1, 2 and 3 of order 555. The
    // two empty places carry no bar code, and the three pieces of 6-16-4 are left out because
    // their type was unticked.
    EXPECT_EQ(FModal.LastItems(QStringLiteral("CodBare")),
        QStringList({PaneCodeText(555, 1, 1), PaneCodeText(555, 2, 1), PaneCodeText(555, 3, 1)}));

    // A pane typed in the grid and not yet posted is what the report shows,
    // and it is stored.
    TSqlQuery& panes = FInLucru->uqDimNeexecV;
    panes.First();
    // The row is left in edit mode without a post. The report command has to post it, which the
    // count in the database confirms further down.
    panes.Edit();
    panes.FieldByName(QStringLiteral("Descriere")).SetAsString(QStringLiteral("P1 nou"));
    Run("Dimensiunitermopane1");
    ASSERT_EQ(FModal.previews.size(), 2u);
    EXPECT_EQ(FModal.Last().name, "DimTermopane");
    EXPECT_TRUE(FModal.LastTexts().join('\n').contains("P1 nou")) << FModal.LastTexts().join('\n').toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM DimNeexec WHERE Descriere = 'P1 nou'").toInt(), 1);

    Run("ListConsumpecomanda1");
    ASSERT_EQ(FModal.previews.size(), 3u);
    EXPECT_EQ(FModal.Last().name, "ConsumPeComanda");
    const QString consum = FModal.LastTexts().join('\n');
    // "Float 6" is used by the second order alone, so finding it shows that the glass of both
    // orders was added up and not just that of the first.
    for (const char* text : {"Comanda 1203 Pop", "Comanda 1204 Ion", "Float 6"})
        EXPECT_TRUE(consum.contains(QString::fromLatin1(text))) << text << "\n" << consum.toStdString();

    Run("Proformatermopan1");
    ASSERT_EQ(FModal.previews.size(), 4u);
    EXPECT_EQ(FModal.Last().name, "ProformaTermopane");
    // The rows come in the order they were seeded. P1 is 1000 x 500 in two pieces: 2 x 0.5 m2
    // makes 1 m2, at 100 per m2 a price of 100. The areas are above the type's minimum of 0.3, so
    // that does not come into play.
    const QStringList stored = QueryRows(FContext->Sql().ucVL,
        "SELECT Descriere, ROUND(SupPtPret, 6), ROUND(Pret, 6), Valuta FROM DimNeexec ORDER BY ID");
    // 0.48 m2 irregular: (100 + 10 %) x 0.48 + 5; the 6-16-4 line has no matching type.
    EXPECT_EQ(stored, QStringList({"P1 nou|1|100|RON", "P2|0.48|57.8|RON", "P1|||"}))
        << stored.join('\n').toStdString();

    // The template shown last opens in the desktop's editor.
    Run("Modificare1");
    ASSERT_FALSE(FShell.Calls().empty());
    EXPECT_EQ(FShell.Calls().back().kind, ScriptedShell::Kind::OpenDocument);
    // Four reports were shown, and the proforma was the last of them, so its template is the one
    // to open.
    EXPECT_EQ(FShell.Calls().back().program, ReportsDir5() + QStringLiteral("ProformaTermopane.fr3"));

    // No window came up that the script did not know, and the program had nothing to complain
    // about in the whole run.
    EXPECT_TRUE(FModal.others.isEmpty()) << FModal.others.join(' ').toStdString();
    EXPECT_TRUE(FPrompt.Messages().isEmpty()) << FPrompt.Messages().join('\n').toStdString();
}

// "Modifica documentele" before any report was shown since the start: the
// user is told why nothing opens.
TEST_F(MainWindowReports, EditingBeforeAnyReportSaysThereIsNoneYet)
{
    Run("Modificare1");
    // The start of the program may have left other calls in the shell's list, so just the opening
    // of documents is ruled out.
    for (const ScriptedShell::Call& call : FShell.Calls())
        EXPECT_NE(call.kind, ScriptedShell::Kind::OpenDocument) << call.program.toStdString();
    EXPECT_EQ(FPrompt.Messages(),
        QStringList {QStringLiteral("Nu exista inca niciun raport de modificat: afisati mai intai un raport.")});
}

// Labels of nothing would be a blank page: the user is told instead, for
// unit labels and glass labels alike, and nothing is previewed.
TEST_F(MainWindowReports, LabelsWithNothingTickedSaySoAndShowNothing)
{
    FInLucru->BifeazaComanda(0, true);
    FInLucru->BifeazaComanda(1, true);
    const struct {
        const char* command;
        QStringList offered;
        const char* message;
    } cases[] = {
        {"ListEtichetetermopan1", {"4-16-4", "6-16-4"}, "Nu a fost ales nici un tip de termopan."},
        {"Etichetegeam1", {"G4", "G6"}, "Nu a fost ales nici un cod de geam."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The values the command is expected to offer are the ones unticked, so nothing stays
        // chosen. The offered list is checked as well, or a differently named value would remain
        // ticked unnoticed.
        FModal.untick = c.offered;
        FPrompt.Answer(TMsgResult::OK);
        // Messages pile up over the rounds, so the new one is recognised by the count going up by
        // exactly one.
        const int before = static_cast<int>(FPrompt.Messages().size());
        Run(c.command);
        EXPECT_EQ(FModal.offered, c.offered);
        EXPECT_TRUE(FModal.previews.empty());
        ASSERT_EQ(FPrompt.Messages().size(), before + 1);
        EXPECT_EQ(FPrompt.Messages().back(), c.message);
    }
}

TEST_F(MainWindowReports, TheExportTakesTheFormatChosenInTheSettingsWindow)
{
    // The box in the settings window is changed directly and nothing is saved, so the export has
    // to take the format from the window as it stands.
    QComboBox* format = FMain->FereastraSetari()->PaginaExportConsum()->cbxFormatExport;
    FInLucru->BifeazaComanda(1, true);
    struct Case {
        // An index of -1 is a combo box with nothing selected.
        int index;
        bool exported;
    } cases[] = {{1, true}, {0, true}, {-1, false}};
    for (const Case& c : cases) {
        // The file of the round before is removed, so that finding one means this round wrote it.
        QFile::remove(ExportFile(QStringLiteral("1204 Ion")));
        format->setCurrentIndex(c.index);
        Run("Exportaconsumulcomenziiselectate1");
        EXPECT_EQ(QFile::exists(ExportFile(QStringLiteral("1204 Ion"))), c.exported) << "format " << c.index;
    }
    // Formats 1 and 0 each start the program once and -1 does not, which makes two.
    EXPECT_EQ(Started(QStringLiteral("/lentrix")).size(), 2) << "nothing starts without a format";
}

TEST_F(MainWindowReports, ExportsAndReportsOfTheExecutedTabs)
{
    FInLucru->BifeazaComanda(1, true);
    Run("Exportaconsumulcomenziiselectate1");
    EXPECT_TRUE(QFile::exists(ExportFile(QStringLiteral("1204 Ion"))));
    EXPECT_FALSE(QFile::exists(ExportFile(QStringLiteral("1203 Pop")))) << "only the ticked order";
    // The program is started once, with the path of the exported file as its only argument.
    EXPECT_EQ(Started(QStringLiteral("/lentrix")), QStringList {ExportFile(QStringLiteral("1204 Ion"))});
    // The user is told where the table went.
    ASSERT_FALSE(FPrompt.Messages().isEmpty());
    // The message names the .dbf table beside the exported .cds file, in the same folder and with
    // the separators the user's system shows.
    EXPECT_EQ(FPrompt.Messages().back(),
        "Consumul a fost exportat in:\r\n" +
            QDir::toNativeSeparators(QFileInfo(ExportFile(QStringLiteral("1204 Ion"))).path() + "/1204 Ion.dbf"));

    // The executed orders: the grid's current order is exported, and its
    // panes give the glass labels.
    FMain->PageControl1()->setCurrentIndex(static_cast<int>(TTabPrincipal::ComExec));
    auto* executate = FMain->findChild<TTabComenziExecutate*>();
    ASSERT_NE(executate, nullptr);
    // Choosing the month is what loads the orders, and the text has to match the list's own format
    // of month and year, such as 03.2027.
    executate->cobxLunaComExec()->setCurrentText(QDate::currentDate().toString(QStringLiteral("MM.yyyy")));
    ASSERT_TRUE(executate->uqComExecV().Active());
    ASSERT_EQ(executate->uqComExecV().RecordCount(), 1);
    // The timer's handler is called directly, so the test does not have to wait for the delay
    // before the current order is taken up.
    executate->TimerComExecTimer();
    ASSERT_EQ(executate->FisiereExec().size(), 1u);
    // Nothing is ticked on this tab: the command takes the order the grid stands on.
    Run("Exportaconsumulpetermopan1");
    EXPECT_TRUE(QFile::exists(ExportFile(QStringLiteral("1100 Vechi"))));

    FModal.emptyLabels = 1;
    Run("Etichetegeam1");
    ASSERT_EQ(FModal.previews.size(), 1u);
    EXPECT_EQ(FModal.Last().name, "EticheteGeam");
    EXPECT_EQ(FModal.offered, QStringList {"G4"});
    // Two pieces of two G4 layers each.
    const QString piece1 = PaneCodeText(557, 1, 1), piece2 = PaneCodeText(557, 2, 1);
    // The code belongs to the piece and not to the glass, so both glasses of a piece carry the
    // same one and it comes twice in a row. The one empty place adds no bar code.
    EXPECT_EQ(FModal.LastItems(QStringLiteral("CodBare")), QStringList({piece1, piece1, piece2, piece2}));

    Run("Dimensiunitermopane1");
    ASSERT_EQ(FModal.previews.size(), 2u);
    EXPECT_TRUE(FModal.LastTexts().join('\n').contains("1100 Vechi"));
    EXPECT_FALSE(FModal.LastTexts().join('\n').contains("1203 Pop")) << "the executed tab's panes";

    // The executed optimisations: the menus rest, "Previzualizare" shows the plan.
    FMain->PageControl1()->setCurrentIndex(static_cast<int>(TTabPrincipal::Optimizari));
    // The document commands work on panes of orders, which this tab does not have, so the menu is
    // grey here.
    EXPECT_FALSE(FMain->Meniu(QStringLiteral("Document1"))->menuAction()->isEnabled());
    auto* optimizari = FMain->findChild<TTabOptimizariExecutate*>();
    ASSERT_NE(optimizari, nullptr);
    optimizari->cobxLunaOptimizari()->setCurrentText(QDate::currentDate().toString(QStringLiteral("MM.yyyy")));
    ASSERT_TRUE(optimizari->uqOptimizariV().Active());
    // The plan shown is the one from StoredPlan, read back from the database.
    optimizari->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    ASSERT_EQ(FModal.previews.size(), 3u);
    EXPECT_EQ(FModal.Last().name, "OptiGeam");
    EXPECT_TRUE(FModal.LastTexts().join('\n').contains("G4")) << FModal.LastTexts().join('\n').toStdString();
    EXPECT_TRUE(FModal.others.isEmpty()) << FModal.others.join(' ').toStdString();
}

TEST_F(MainWindowReports, TheOptimisationWindowPreviewsTheOptiGeamReport)
{
    FInLucru->BifeazaComanda(0, true);
    bool bound = false;
    // The step runs from inside the window's modal loop. It may hold "bound" by reference because
    // Run does not return before the window is closed.
    FModal.optimisation = [&](TFormOptiGeam& form) {
        bound = form.ProceduraPrevizualizare && form.Tabele != nullptr;
        form.edtTimpPerCoala->setText(QStringLiteral("100"));
        // The click blocks while the preview is open, and ModalScript closes that preview from its
        // timer. Then the window is rejected, or Run would go on waiting for it.
        form.btnPreview->click();
        form.reject();
    };
    Run("Optimizare");
    // It starts as false, so this also fails when the window did not open and the step did not
    // run.
    EXPECT_TRUE(bound);
    ASSERT_EQ(FModal.previews.size(), 1u);
    EXPECT_EQ(FModal.Last().name, "OptiGeam");
    const QString text = FModal.LastTexts().join('\n');
    EXPECT_TRUE(text.contains("G4")) << text.toStdString();
    // The one row is the seeded plan; a preview that stored its result would make it two.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Optimizari").toInt(), 1) << "a preview books nothing";
    EXPECT_TRUE(FModal.others.isEmpty()) << FModal.others.join(' ').toStdString();
}

} // namespace
} // namespace vitralo::testing

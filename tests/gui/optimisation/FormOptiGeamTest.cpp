// The optimisation window offscreen, over a SQLite database and both real engines.

#include "app/optimisation/FormOptiGeam.h"
#include "datamodel/booking/OptimisationBooking.h"
#include "datamodel/messages/MessageTree.h"
#include "optimisation/stream/OptimizareStream.h"
#include "support/ConsumptionTestSupport.h"
#include "support/DatabaseTestSupport.h"
#include "support/FakeFormSetari.h"
#include "support/ImageDifference.h"
#include "support/Screenshots.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace vitralo::testing {
namespace {

// SetUp fills the tables, Deschide opens the window on a list of pieces, and the tests read the
// effects back from the database, the prompt, the shell and the recorded previews. A test that
// needs other stock or settings must change them before it calls Deschide, because the window
// loads them while it opens.
class FormOptiGeamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Db.Available()) << Db.SkipReason();
        CreateSchema(Conn());
        // G9 is a known filling but gets neither stock nor settings below, so a pane of it ends up
        // among the messages instead of in the glass list.
        Conn().ExecSQL(QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Grosime) VALUES "
                                      "('G4', 'Float 4', 4), ('G9', 'Low-E 6', 6)"));
        // The first row is five full sheets, marked with a small 'x' that the window has to turn
        // into 'X'; the second is two pieces of the offcut numbered 1.
        Conn().ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala, Exclus, CodRest) "
                                      "VALUES ('G4', 'Float 4', 2000, 1000, 5, 'x', '', 0), "
                                      "('G4', 'Float 4', 700, 600, 2, '', '', 1)"));
        // The window must show these values again: 8 as the effort, 200 and 300 in the two edits,
        // and 2.5 as the disc.
        Conn().ExecSQL(QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, RefolosireResturi, AruncaXsauY, "
                                      "AruncaXsiY, LatMinTaiere, GrosimeDisc, Rotire, SlefuireLowE, "
                                      "DirPrimaTaietura) VALUES ('G4', 'Float 4', 8, 200, 300, 10, 2.5, 'X', '', 0)"));
        // The next plan applied must therefore get number 41.
        Setari->NrUltimeiOpti = 40;
    }
    TSqlConnection& Conn() { return Db.Connection(); }
    // A NULL reads as 0, so a SUM over no rows can be compared with 0 directly.
    int Int(const QString& sql) { return Conn().ExecScalar(sql).toInt(); }

    // The order matters: the pieces and the preview callback are in place before Initializari,
    // which builds the glass list in Baza from the pieces and reports to Tree what it cannot use.
    void Deschide(const std::vector<TPiesaDeOptimizat>& piese, IClock& ceas = CurrentClock())
    {
        Form = std::make_unique<TFormOptiGeam>(Conn(), Prompt, Shell, ceas);
        UmpleDimOpti(Form->cdsDimOpti(), piese);
        Form->ProceduraPrevizualizare = [this](const QString& raport, const QStringList& parametri) {
            // Each preview is kept as one string, the report name, a colon and the parameters
            // joined by bars. Empty parameters stay visible: the four values
            // "AfiseazaNeAplicatInStoc", "", "ListaNumereOpti" and "" after OptiGeam give
            // "OptiGeam:AfiseazaNeAplicatInStoc||ListaNumereOpti|".
            Previzualizari << raport + QStringLiteral(":") + parametri.join(QLatin1Char('|'));
        };
        Form->Initializari(Baza, false, {}, &Tree, Setari);
    }
    // Six panes of G4, numbered 1 to 6 and spread over two orders, then a seventh of G9, for which
    // there is no stock.
    static std::vector<TPiesaDeOptimizat> Comanda()
    {
        std::vector<TPiesaDeOptimizat> piese;
        const int marimi[][2] = {{900, 500}, {900, 500}, {600, 450}, {600, 450}, {500, 400}, {1200, 300}};
        int nr = 1;
        for (const auto& m : marimi) {
            TPiesaDeOptimizat& p = piese.emplace_back();
            p.NrCrt = nr++;
            p.Fata = QStringLiteral("A");
            // nr was already increased above, so the pane numbered 1 sees nr = 2 and goes to order
            // 12, the pane numbered 2 to order 13, and so on in turn.
            p.Fisier = nr % 2 == 0 ? QStringLiteral("12 Ionescu") : QStringLiteral("13 popescu");
            p.CodGeam = QStringLiteral("G4");
            p.X = m[0];
            p.Y = m[1];
        }
        // A copy of the first pane, with its number, size and order, in which only the glass code
        // differs. emplace_back accepts an element of the same vector even when it has to
        // reallocate.
        TPiesaDeOptimizat& faraStoc = piese.emplace_back(piese.front());
        faraStoc.CodGeam = QStringLiteral("G9");
        return piese;
    }

    TTestDatabase Db {TServerKind::SQLite};
    ScriptedUserPrompt Prompt;
    ScriptedShell Shell;
    TOptiGeamBaza Baza;
    TMessageTree Tree;
    // Shared with the window, so a test can set it before opening and read afterwards what the
    // window stored in it.
    std::shared_ptr<FakeFormSetari> Setari = std::make_shared<FakeFormSetari>();
    QStringList Previzualizari;
    // Declared last, so it is destroyed first: as it closes, the window still saves settings
    // through Db, may report through Prompt and empties the list in Baza.
    std::unique_ptr<TFormOptiGeam> Form;
};

TEST_F(FormOptiGeamTest, OpensOnTheOrderWithItsGridAndSettings)
{
    Deschide(Comanda());
    QTableWidget& grid = *Form->StringGrid1;
    const char* titluri[] = {"Cod", "Denumire", "Resturi Stoc", "Coli Stoc", "Coli Ramase"};
    // The widths by default, widened where the title would be cut (the counts' 35).
    const int latimi[] = {80, 210, 35, 35, 35};
    int total = 0;
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid.horizontalHeaderItem(c)->text(), QString::fromLatin1(titluri[c]));
        // The wider of the default and the header's own hint wins: a count column stays at 35 only
        // if its title fits in that.
        EXPECT_EQ(grid.columnWidth(c), std::max(latimi[c], grid.horizontalHeader()->sectionSizeHint(c))) << c;
        EXPECT_GE(grid.columnWidth(c), grid.fontMetrics().horizontalAdvance(QString::fromLatin1(titluri[c]))) << c;
        total += grid.columnWidth(c);
    }
    EXPECT_GT(grid.columnWidth(4), 35) << "a count's title is wider than its old width";
    EXPECT_GE(grid.minimumWidth(), total) << "every column shows without scrolling";
    // The seven panes need two glasses, but only G4 is in stock, so the list has a single row.
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), "G4");
    EXPECT_EQ(grid.item(0, 1)->text(), "Float 4");
    EXPECT_EQ(grid.item(0, 2)->text(), "2");
    EXPECT_EQ(grid.item(0, 3)->text(), "5");
    EXPECT_EQ(Tree.Texts(), (std::vector<QString> {TitluGeamuriInexistente, "G9, Low-E 6"}));
    EXPECT_EQ(Form->edtAruncaXsauY->text(), "200");
    EXPECT_EQ(Form->edtAruncaXsiY->text(), "300");
    EXPECT_EQ(Form->GrosimeDisc->text(), "2.5");
    EXPECT_EQ(Form->trEfort->toolTip(), HintEfort(8));
    EXPECT_EQ(Form->edtTimpPerCoala->text(), "3000");
    EXPECT_FALSE(Form->PanelProgressBar->isVisible());
    // SetUp stored 'x', which SQLite's default comparison tells apart from 'X', so the count is 1
    // only if opening the window rewrote the row.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM StocGeam WHERE Coala = 'X'"), 1) << "the stock's marks are normalised";

    // A setting change drops the result; a text that is no number shows "0".
    Baza.ListaGeamuri[0].Opti.emplace_back();
    Form->LatMinTaiere->setText("abc");
    // setText does not emit textEdited, which Qt keeps for the user's typing, so the signal is
    // sent by hand.
    emit Form->LatMinTaiere->textEdited("abc");
    EXPECT_EQ(Form->LatMinTaiere->text(), "0");
    EXPECT_EQ(Baza.ListaGeamuri[0].Setari.LatMinTaiere, 0);
    EXPECT_TRUE(Baza.ListaGeamuri[0].Opti.empty());
    // No signal is needed by hand here: a slider emits valueChanged for a change made in code too.
    Form->trEfort->setValue(3);
    EXPECT_EQ(Form->trEfort->toolTip(), HintEfort(3));
}

// The glass list is walked with the arrows; Tab goes on to the chosen glass's
// settings, so the optimisation buttons are reached by keys alone.
TEST_F(FormOptiGeamTest, TabLeavesTheGlassList)
{
    Deschide(Comanda());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->StringGrid1->setFocus();
    Form->StringGrid1->setCurrentCell(0, 0);
    QTest::keyClick(Form->StringGrid1, Qt::Key_Tab);
    // By default a Qt table keeps Tab for itself and moves to the next cell, so the focus would
    // still be here if the window had not changed that.
    EXPECT_FALSE(Form->StringGrid1->hasFocus());
    EXPECT_EQ(Form->StringGrid1->currentRow(), 0);
}

// The glass list with the keyboard frames its current cell as the data grids
// do, all round it and seen on the marked row; Tab away, nothing else changes.
TEST_F(FormOptiGeamTest, TheGlassListFramesItsCurrentCellWhileItHasTheKeyboard)
{
    Deschide(Comanda());
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTableWidget& grid = *Form->StringGrid1;
    grid.setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    ASSERT_EQ(grid.currentRow(), 0);
    ASSERT_TRUE(grid.item(0, 0)->isSelected());
    // The frame is found by comparing two pictures of the list, this one with the focus and one
    // taken after Tab has moved it away.
    const QImage focused = grid.viewport()->grab().toImage();
    SaveScreenshot(Form->grab().toImage(), QStringLiteral("optimisation-glass-list-with-keyboard"));
    ASSERT_NE(TypeKey(Qt::Key_Tab), "StringGrid1");
    const QImage unfocused = grid.viewport()->grab().toImage();

    const QRect cell = grid.visualRect(grid.currentIndex());
    const ImageDifference differs = Difference(focused, unfocused);
    const QRect frame = differs.where;
    ASSERT_FALSE(frame.isEmpty()) << "nothing shows the keyboard";
    EXPECT_GE(differs.contrast, VisibleContrast) << "a frame that can be seen on the marked cell";
    // The changed area must lie inside the cell, so a repaint anywhere else in the list, such as
    // the row's selection changing colour with the focus, fails here.
    EXPECT_TRUE(cell.contains(frame)) << "the frame is drawn on the current cell only";
    // Four pixels of slack in all, for a frame drawn slightly inside the cell: a cell 80 wide
    // needs a frame at least 76 wide.
    EXPECT_GE(frame.width(), cell.width() - 4) << "all round the cell";
    EXPECT_GE(frame.height(), cell.height() - 4) << "all round the cell";
}

TEST_F(FormOptiGeamTest, WhileBusyClosingStopsInsteadAndCommandsAreInert)
{
    Deschide(Comanda());
    Form->show();
    // The busy state is entered by hand, with no engine started, so the test can hold it as long
    // as it needs and end it with TerminaPrelucrarea.
    ASSERT_TRUE(Form->Rulare().IncepePrelucrarea());
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_TRUE(Form->isVisible()) << "never closes under a running engine";
    EXPECT_TRUE(Form->Rulare().OptiOprita()) << "Esc acts as Stop";
    Form->close();
    EXPECT_TRUE(Form->isVisible());
    // Called directly and not clicked, so the command itself has to refuse while busy; a disabled
    // button would not be enough.
    Form->btnAplicaClick();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Optimizari"), 0);
    Form->Rulare().TerminaPrelucrarea();
    // The same window closes once the run has ended, so the refusal depends on the busy state
    // alone.
    Form->reject();
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(FormOptiGeamTest, RunsBothEnginesAppliesToStockAndSavesThePlan)
{
    // A temporary file has no name until it is opened, and the name is needed for the settings
    // below.
    QTemporaryFile sunet;
    ASSERT_TRUE(sunet.open());
    Setari->Sunet = true;
    Setari->FisierSunet = sunet.fileName();
    Deschide(Comanda());
    EXPECT_TRUE(Form->swSunetDupaOptimizare);
    Form->Rulare().FAlgoritm = 2;
    Form->trEfort->setValue(1);
    // Far below the 3000 the window opens with, which keeps the run short.
    Form->edtTimpPerCoala->setText("100");
    Form->show();
    // The click returns only when the whole run is over, so the results can be checked right after
    // it.
    QTest::mouseClick(Form->ButtonOptiTot, Qt::LeftButton);

    // The reference points into Baza's list, which the window empties when it is destroyed; it
    // stays valid below because the accepted window is only closed and Form still holds it.
    const TGeamOpti& geam = Baza.ListaGeamuri[0];
    ASSERT_FALSE(geam.Opti.empty());
    EXPECT_FALSE(Form->InPrelucrare());
    // How many sheets the engines need is not fixed, so the later checks are relative to this
    // count: if 2 were used, the grid shows 3 left and the stock must hold 3 after applying.
    const int coliFolosite = geam.vNrColiIn;
    EXPECT_GT(coliFolosite, 0);
    EXPECT_EQ(Form->StringGrid1->item(0, 4)->text(), QString::number(5 - coliFolosite));
    EXPECT_EQ(Form->lblNrBare->text(), QString::number(coliFolosite));
    EXPECT_NE(Form->lblTimpEstimat->text(), "0:00");
    ASSERT_EQ(Shell.Calls().size(), 1u) << "the end sound, through a detached player";
    EXPECT_EQ(Shell.Calls()[0].arguments, QStringList {sunet.fileName()});

    SaveScreenshot(Form->grab().toImage(), QStringLiteral("optimisation"));

    const int resturiFolosite = geam.vNrCapetiIn;
    QTest::mouseClick(Form->btnAplica, Qt::LeftButton);
    EXPECT_EQ(Form->result(), QDialog::Accepted);
    // Only full sheets carry the 'X', so offcuts, old or new, do not enter the sum.
    EXPECT_EQ(Int("SELECT SUM(NrBuc) FROM StocGeam WHERE Coala = 'X'"), 5 - coliFolosite);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Optimizari"), 1);
    EXPECT_EQ(Int("SELECT NrOpti FROM Optimizari"), 41);
    EXPECT_EQ(Setari->NrUltimeiOpti, 41);
    EXPECT_EQ(Setari->Exporturi, 1);
    // The six panes came from two orders, which the plan's row lists once each, separated by "; ".
    EXPECT_EQ(Conn().ExecScalar("SELECT Comenzi FROM Optimizari").toString().split("; ").size(), 2);
    EXPECT_EQ(Previzualizari, (QStringList {"OptiGeam:AfiseazaNeAplicatInStoc||ListaNumereOpti|"}));
    // The stock offcut number 1 (two pieces) gave what the plan took of it.
    EXPECT_EQ(Int("SELECT COALESCE(SUM(NrBuc), 0) FROM StocGeam WHERE CodRest = 1"), 2 - resturiFolosite);

    // The plan is read back from the stored bytes and compared with the one in memory, so writing
    // and reading are both covered.
    TGeamOpti salvat;
    ASSERT_TRUE(ReadOptimizare(Conn().ExecScalar("SELECT Opti FROM Optimizari").toByteArray(), salvat));
    EXPECT_EQ(salvat.NrOpti, 41);
    EXPECT_EQ(salvat.Cod, "G4");
    EXPECT_EQ(salvat.Opti.size(), geam.Opti.size());
    // Six and not seven, as the G9 pane never entered this glass's list.
    EXPECT_EQ(salvat.ListaInit.size(), 6u) << "every pane placed";
    // Every new offcut of the plan is a stock row with the number the plan names.
    for (const TOptimizat& o : salvat.Opti)
        PentruFiecareNod(o.PasTaiere.get(), [&](const TPasTaiere& nod) {
            // Nodes that are panes, and those without an offcut number, have no stock row to look
            // for. A numbered offcut whose row is missing gives NULL, thus 0, and fails the check.
            if (!nod.Geam && nod.CodRest > 0)
                EXPECT_GE(Conn()
                              .ExecScalar("SELECT NrBuc FROM StocGeam WHERE CodRest = ? AND X = ? AND Y = ?",
                                  {nod.CodRest, nod.X, nod.Y})
                              .toInt(),
                    1);
        });
}

TEST_F(FormOptiGeamTest, WithoutStockTheListIsEmptyAndCommandsDoNothing)
{
    Conn().ExecSQL(QStringLiteral("DELETE FROM StocGeam"));
    Deschide(Comanda());
    EXPECT_EQ(Form->StringGrid1->rowCount(), 0);
    // The title and one line for each glass, as G4 is now missing from the stock along with G9.
    EXPECT_EQ(Tree.Texts().size(), 3u);
    // The handlers are called directly, so each has to cope with an empty list by itself.
    Form->ButtonOptiTotClick();
    Form->btnAplicaClick();
    Form->btnPreviewClick();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM Optimizari"), 0);
    EXPECT_TRUE(Previzualizari.isEmpty());
}

TEST_F(FormOptiGeamTest, DetailsCollapseTheLowerPanelToItsButtonRow)
{
    Deschide(Comanda());
    Form->show();
    QWidget* detalii[] = {Form->PanelDetalii1, Form->lblNrIncerc, Form->lblNrIncerc1, Form->cbxOptiAfiseazaCoord,
        Form->cbxOptiAfiseazaDim, Form->cbxNuModificaStocul};
    QWidget* randButoane[] = {Form->SalveazaSetari, Form->Button3, Form->btnDetalii};
    // Hidden or not by the panel's state (the progress labels sit in a panel shown only while running).
    for (QWidget* w : detalii)
        ASSERT_FALSE(w->isHidden()) << w->objectName().toStdString() << ": opens expanded by default";
    // Measured while expanded, to compare with the collapsed height; hidden widgets take no room
    // in a Qt layout's size hint.
    const int inaltime = Form->PanelSetari->sizeHint().height();

    QTest::mouseClick(Form->btnDetalii, Qt::LeftButton);
    for (QWidget* w : detalii)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    for (QWidget* w : randButoane)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_LT(Form->PanelSetari->sizeHint().height(), inaltime);
    // Collapsed with the stock left alone, the red note still says so.
    Form->cbxNuModificaStocul->setChecked(true);
    EXPECT_TRUE(Form->lblNuModificaStocul->isVisible());
    // Lets the pending layout and paint events run, so the screenshot shows the collapsed window
    // in its final form.
    QApplication::processEvents();
    SaveScreenshot(Form->grab().toImage(), QStringLiteral("optimisation-collapsed"));

    QTest::mouseClick(Form->btnDetalii, Qt::LeftButton);
    for (QWidget* w : detalii)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
}

TEST_F(FormOptiGeamTest, SettingsThatCannotBeStoredAtTheCloseAreReportedAndTheListIsFreed)
{
    Deschide(Comanda());
    ASSERT_FALSE(Baza.ListaGeamuri.empty());
    // Without the table, the save made while the window is destroyed must fail. The failure has to
    // end as a message, and the glass list must be emptied all the same.
    Conn().ExecSQL(QStringLiteral("DROP TABLE SetariOptiGeam"));
    Form.reset();
    ASSERT_EQ(Prompt.Messages().size(), 1);
    EXPECT_TRUE(Prompt.Messages()[0].startsWith("Setările de optimizare ale geamurilor nu au putut fi salvate:"))
        << Prompt.Messages()[0].toStdString();
    EXPECT_TRUE(Baza.ListaGeamuri.empty());
}

// Opening the window on 5,000 pieces over 20 glass types, timed; run by hand.
TEST_F(FormOptiGeamTest, DISABLED_MeasureOpeningOnALargeRequest)
{
    std::vector<TPiesaDeOptimizat> piese;
    for (int cod = 0; cod < 20; ++cod) {
        // Two digits with a leading zero, C00 to C19, so each code is the same length and
        // different from those of SetUp.
        const QString c = QStringLiteral("C%1").arg(cod, 2, 10, QLatin1Char('0'));
        Conn().ExecSQL(QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Grosime) VALUES (?, ?, 4)"), {c, c});
        Conn().ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala, Exclus) VALUES "
                                      "(?, ?, 3210, 2250, 50, 'X', '')"),
            {c, c});
        Conn().ExecSQL(
            QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, RefolosireResturi) VALUES (?, ?, 8)"), {c, c});
        // 250 pieces for each of the 20 codes make 5,000, from 300 x 200 up to 549 x 449. The
        // order names repeat after 50, so all the glasses share the same 50 orders.
        for (int i = 0; i < 250; ++i) {
            TPiesaDeOptimizat& p = piese.emplace_back();
            p.NrCrt = i + 1;
            p.Fata = QStringLiteral("A");
            p.Fisier = QStringLiteral("%1 Client").arg(100 + i % 50);
            p.CodGeam = c;
            p.X = 300 + i;
            p.Y = 200 + i;
        }
    }
    // Creating the window, filling its pieces and Initializari are timed apart, which shows the
    // stage a slowdown comes from.
    IClock& ceas = CurrentClock();
    const std::int64_t start = ceas.NowMs();
    Form = std::make_unique<TFormOptiGeam>(Conn(), Prompt, Shell, ceas);
    const std::int64_t creat = ceas.NowMs();
    UmpleDimOpti(Form->cdsDimOpti(), piese);
    const std::int64_t umplut = ceas.NowMs();
    Form->Initializari(Baza, false, {}, &Tree, Setari);
    const std::int64_t gata = ceas.NowMs();
    EXPECT_EQ(Form->StringGrid1->rowCount(), 20);
    std::printf("{\"pieces\":%zu,\"glass_types\":20,\"create_ms\":%lld,\"fill_ms\":%lld,\"init_ms\":%lld}\n",
        piese.size(), static_cast<long long>(creat - start), static_cast<long long>(umplut - creat),
        static_cast<long long>(gata - umplut));
}

// The process's processor time, so that a busy machine does not blur the rate.
class CpuClock : public IClock {
public:
    // Returns at once: a sleeping process uses practically no processor time, so a real pause
    // would hardly move this clock.
    void Sleep(int) override { }
    int64_t NowMs() const override
    {
        timespec t {};
        // This clock adds up the time of all the process's threads, so two busy threads move it
        // about twice as fast as a wall clock.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        // Whole milliseconds, rounded down: 1 s and 234,567,890 ns give 1000 + 234 = 1234.
        return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
};

// Layouts per millisecond of processor time of the classic engine run by the
// window with its progress panel showing, on a bin-packing instance; compare
// with bench_optimiser --rate 0 --engine classic on the same instance and
// settings (its layouts over its processor time).
// Run by hand: VITRALO_MEASURE_INSTANCE=<folder>/A2 --gtest_also_run_disabled_tests
TEST_F(FormOptiGeamTest, DISABLED_MeasureLayoutsPerMillisecond)
{
    const QString prefix = qEnvironmentVariable("VITRALO_MEASURE_INSTANCE");
    ASSERT_FALSE(prefix.isEmpty());
    // An unset variable or one that is not a number reads as 0, which is replaced by a default
    // further down.
    const int timp = qEnvironmentVariableIntValue("VITRALO_MEASURE_TIME");
    const int efort = qEnvironmentVariableIntValue("VITRALO_MEASURE_EFFORT");
    QFile bins(prefix + QStringLiteral("_bins.csv"));
    ASSERT_TRUE(bins.open(QIODevice::ReadOnly));
    // The header line is skipped, and only the first bin after it is used; its second and third
    // fields are the sheet's size.
    bins.readLine();
    const QStringList bin = QString::fromLatin1(bins.readLine()).trimmed().split(QLatin1Char(','));
    // The G4 stock and settings of SetUp go, so R is the only glass the window can optimise.
    Conn().ExecSQL(QStringLiteral("DELETE FROM StocGeam"));
    Conn().ExecSQL(QStringLiteral("DELETE FROM SetariOptiGeam"));
    Conn().ExecSQL(QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Grosime) VALUES ('R', 'R', 4)"));
    Conn().ExecSQL(QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, Coala, Exclus) VALUES "
                                  "('R', 'R', ?, ?, 1000, 'X', '')"),
        {bin[1].toInt(), bin[2].toInt()});
    // AruncaXsauY, AruncaXsiY, LatMinTaiere and GrosimeDisc are all 0 here, unlike the 200, 300,
    // 10 and 2.5 that SetUp gives G4.
    Conn().ExecSQL(QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire, RefolosireResturi, AruncaXsauY, "
                                  "AruncaXsiY, LatMinTaiere, GrosimeDisc, Rotire, SlefuireLowE, DirPrimaTaietura) "
                                  "VALUES ('R', 'R', 10, 0, 0, 0, 0, 'X', '', 0)"));
    QFile items(prefix + QStringLiteral("_items.csv"));
    ASSERT_TRUE(items.open(QIODevice::ReadOnly));
    items.readLine();
    std::vector<TPiesaDeOptimizat> piese;
    while (!items.atEnd()) {
        const QStringList c = QString::fromLatin1(items.readLine()).trimmed().split(QLatin1Char(','));
        // Passes over blank lines, such as one at the end of the file: splitting an empty text
        // still gives one field, fewer than the three read below.
        if (c.size() < 3)
            continue;
        TPiesaDeOptimizat& p = piese.emplace_back();
        // The number in the file is raised by one, so an item numbered 0 becomes pane 1.
        p.NrCrt = c[0].toInt() + 1;
        p.Fata = QStringLiteral("A");
        p.CodGeam = QStringLiteral("R");
        p.X = c[1].toInt();
        p.Y = c[2].toInt();
    }
    // A fresh object drops the last plan number of 40 set by SetUp.
    Setari = std::make_shared<FakeFormSetari>();
    CpuClock ceas;
    Deschide(piese, ceas);
    Form->Rulare().FAlgoritm = 2;
    // Effort 2 and a time of 100 apply when the variables are unset, zero or negative.
    Form->trEfort->setValue(efort > 0 ? efort : 2);
    Form->edtTimpPerCoala->setText(QString::number(timp > 0 ? timp : 100));
    Form->show();
    // Only the run is timed: opening and showing the window are already done, and the handler
    // returns when the run ends.
    const std::int64_t start = ceas.NowMs();
    Form->ButtonOptiTotClick();
    const std::int64_t ms = ceas.NowMs() - start;
    // The window's calibration measured the classic half: its layouts over its milliseconds.
    std::printf("{\"window_layouts_per_ms\":%d,\"classic_layouts\":%lld,\"classic_ms\":%lld,\"cpu_ms\":%lld,"
                "\"sheets\":%d}\n",
        Form->Rulare().FIncercariPeMs, static_cast<long long>(Form->Rulare().FCalibIncerc),
        static_cast<long long>(Form->Rulare().FCalibMsClasic), static_cast<long long>(ms),
        Baza.ListaGeamuri[0].vNrColiIn);
}

} // namespace
} // namespace vitralo::testing

#include "app/executed/TabComenziExecutate.h"
#include "app/executed/TabOptimizariExecutate.h"
#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/ApplicationContext.h"
#include "optimisation/stream/OptimizareStream.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/widgets/DateBox.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/product/DataFolders.h"
#include "support/CutTreeBuilder.h"
#include "support/FakeClock.h"
#include "support/FilterRowControls.h"
#include "support/ProgramIniScope.h"
#include "support/Screenshots.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iostream>
#include <tuple>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vitralo::testing {
namespace {

// One glass type's stored plan: one sheet of X x Y, with its figures.
QByteArray Plan(const QString& cod, int nrOpti, int x, int y, double pierdere, double capeti)
{
    TGeamOpti g;
    g.Cod = cod;
    g.Denumire = "Float " + cod;
    g.NrOpti = nrOpti;
    g.vPierdere = pierdere;
    g.vCapeti = capeti;
    g.vNrColiIn = 1;
    TDeOptimizat geam;
    geam.NumeCom = cod;
    g.Opti.push_back(testing::Folosit(x, y, testing::NodCuGeam(0, 0, geam, TDirTaiere::dtORIZ, nullptr, nullptr)));
    QByteArray b;
    WriteOptimizare(b, g);
    return b;
}

void SaveScreenshot(QWidget& window, const char* name)
{
    window.resize(1000, 520);
    window.show();
    // Twice: the filter rows place their editors once the grids are laid out.
    for (int i = 0; i < 2; ++i)
        QApplication::processEvents();
    testing::SaveScreenshot(window.grab().toImage(), QString::fromUtf8(name));
}

// Both tabs over an embedded database holding four executed orders of this
// month and one of last month, their panes, and three stored optimisations.
class ExecutedTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(DataRoot5()).removeRecursively();
        FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
        ASSERT_TRUE(FContext->Sql().Conecteaza());
        const QDate luna(QDate::currentDate().year(), QDate::currentDate().month(), 2);
        FLuna = luna.toString("MM.yyyy");
        const char* nume[] = {"Ana", "Bogdan", "Cristi", "Dan", "Vechi"};
        for (int i = 0; i < 5; ++i) {
            const QDate incepere = i < 4 ? luna : luna.addMonths(-1);
            Sql("INSERT INTO ComExec (ID, Fisier, CodIntern, DataIncepere) VALUES (?, ?, ?, ?)",
                {10 + i, QString::fromUtf8(nume[i]), QStringLiteral("C%1").arg(i), incepere});
            for (int p = 0; p <= i; ++p)
                Sql("INSERT INTO DimExec (IDCom, Fisier, Descriere, X, Y, NrBuc) VALUES (?, ?, ?, 1000, 500, 1)",
                    {10 + i, QString::fromUtf8(nume[i]), QString::number(p + 1)});
        }
        // 1,000,000 mm2 of G4 in two plans with 10 % loss and 5 % offcuts.
        Sql("INSERT INTO Optimizari (Data, NrOpti, Opti) VALUES (?, 1, ?)", {luna, Plan("G4", 1, 1000, 600, 10, 5)});
        Sql("INSERT INTO Optimizari (Data, NrOpti, Opti) VALUES (?, 2, ?)", {luna, Plan("G4", 2, 1000, 400, 10, 5)});
        Sql("INSERT INTO Optimizari (Data, NrOpti, Opti) VALUES (?, 3, ?)", {luna, Plan("G6", 3, 500, 500, 0, 0)});
    }
    void TearDown() override
    {
        FContext.reset();
        QDir(DataRoot5()).removeRecursively();
    }
    QVariant Sql(const char* sql, const QVariantList& params = {})
    {
        return FContext->Sql().ucVL.ExecScalar(QString::fromUtf8(sql), params);
    }

    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    FakeClock FClock;
    // The tabs live in the main window, which names the program ini.
    ProgramIniScope FProgramIni;
    std::unique_ptr<TApplicationContext> FContext;
    QString FLuna;
};

TEST_F(ExecutedTabs, MarkedOrdersLoadTheirPanesAndGoBackToWork)
{
    TTabComenziExecutate tab(*FContext);
    tab.ReincarcaLuniComExec();
    ASSERT_EQ(tab.cobxLunaComExec()->count(), 2);
    tab.cobxLunaComExec()->setCurrentText(FLuna);
    TSqlQuery& comenzi = tab.uqComExecV();
    ASSERT_TRUE(comenzi.Active());
    EXPECT_EQ(comenzi.RecordCount(), 4);

    // Three marked orders, the current one among them.
    TDBGrid& grid = *tab.dbgfComExec()->DBGrid();
    comenzi.First();
    grid.SetRowSelected(comenzi.GetBookmark(), true);
    comenzi.Next();
    grid.SetRowSelected(comenzi.GetBookmark(), true);
    comenzi.Next();
    tab.TimerComExecTimer();
    ASSERT_EQ(tab.FisiereExec().size(), 3U);
    EXPECT_EQ(tab.FisiereExec()[0].Fisier, "Ana");
    EXPECT_EQ(tab.uqDimExecV().RecordCount(), 1 + 2 + 3);
    SaveScreenshot(tab, "executed-orders");

    tab.MutaComenzileSelectateInapoiInLucru();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM ComNeexec").toInt(), 3);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM DimNeexec").toInt(), 6);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM ComExec").toInt(), 2);
    // The marks are gone; only the current row counts as marked again.
    EXPECT_EQ(tab.FisiereExec().size(), 1U);
}

// The orders' tab of this month, shown, its grid with the keyboard, its timer run.
void ShowForTyping(TTabComenziExecutate& tab)
{
    tab.resize(1000, 520);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    tab.dbgfComExec()->DBGrid()->setFocus();
    QTest::qWait(2 * tab.TimerComExec()->interval());
}

// The marked orders whose panes the timer loaded.
std::string MarkedOrders(const TTabComenziExecutate& tab)
{
    QStringList names;
    for (const auto& order : tab.FisiereExec())
        names << order.Fisier;
    return names.join(' ').toStdString();
}

// A key as a person types it: the timer has run before the next one.
void Type(TTabComenziExecutate& tab, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(tab.dbgfComExec()->DBGrid(), key, modifiers);
    QTest::qWait(2 * tab.TimerComExec()->interval());
    ASSERT_FALSE(tab.TimerComExec()->isActive());
}

// Marking orders with Shift and the arrows as a user types: between the keys
// the tab's timer loads the marked orders' panes, and the marking still runs
// from the order where it began.
TEST_F(ExecutedTabs, OrdersMarkedWithShiftAndArrowsBetweenTheTimersRuns)
{
    TTabComenziExecutate tab(*FContext);
    tab.ReincarcaLuniComExec();
    tab.cobxLunaComExec()->setCurrentText(FLuna);
    ASSERT_EQ(tab.uqComExecV().RecordCount(), 4);
    ShowForTyping(tab);
    ASSERT_EQ(MarkedOrders(tab), "Ana");

    Type(tab, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(MarkedOrders(tab), "Ana Bogdan");
    Type(tab, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(MarkedOrders(tab), "Ana Bogdan Cristi");
    EXPECT_EQ(tab.uqDimExecV().RecordCount(), 1 + 2 + 3);
    Type(tab, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(MarkedOrders(tab), "Ana Bogdan") << "going back unmarks the order left";
    Type(tab, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(MarkedOrders(tab), "Cristi") << "an arrow without Shift starts afresh";
}

// A filter clears the marks: the next marking with Shift begins at the
// current order, not where the cleared one began.
TEST_F(ExecutedTabs, AfterAFilterShiftAndArrowsMarkFromTheCurrentOrder)
{
    TTabComenziExecutate tab(*FContext);
    tab.ReincarcaLuniComExec();
    tab.cobxLunaComExec()->setCurrentText(FLuna);
    ShowForTyping(tab);
    Type(tab, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(MarkedOrders(tab), "Ana Bogdan");

    tab.dbgfComExec()->AplicaFiltru();
    QTest::qWait(2 * tab.TimerComExec()->interval());
    ASSERT_EQ(MarkedOrders(tab), "Bogdan") << "only the current order counts as marked";
    Type(tab, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(MarkedOrders(tab), "Bogdan Cristi");
    Type(tab, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(MarkedOrders(tab), "Bogdan");
}

TEST_F(ExecutedTabs, FilteringClearsTheMarks)
{
    TTabComenziExecutate tab(*FContext);
    tab.ReincarcaLuniComExec();
    tab.cobxLunaComExec()->setCurrentText(FLuna);
    TDBGrid& grid = *tab.dbgfComExec()->DBGrid();
    grid.SetRowSelected(tab.uqComExecV().GetBookmark(), true);
    ASSERT_EQ(grid.SelectedRows().size(), 1U);
    tab.dbgfComExec()->AplicaFiltru();
    EXPECT_TRUE(grid.SelectedRows().empty());
}

TEST_F(ExecutedTabs, SelectedOptimisationFillsTheFiguresAndTheMonthLossIsSummedPerCode)
{
    TTabOptimizariExecutate tab(*FContext);
    EXPECT_FALSE(tab.btnPierdereMediePeLuna()->isEnabled());
    tab.ReincarcaLuniOptimizari();
    tab.cobxLunaOptimizari()->setCurrentText(FLuna);
    ASSERT_TRUE(tab.uqOptimizariV().Active());
    EXPECT_EQ(tab.btnPierdereMediePeLuna()->text(), "Pierdere medie pe " + FLuna);
    tab.uqOptimizariV().First();
    EXPECT_EQ(tab.edtCodOpti()->text(), "G4");
    EXPECT_EQ(tab.lblPierdere()->text(), "10.00");
    EXPECT_EQ(tab.lblTotal()->text(), "15.00");
    EXPECT_EQ(tab.lblNrBare()->text(), "1");
    SaveScreenshot(tab, "executed-optimisations");

    tab.btnPierdereMediePeLunaClick();
    ASSERT_FALSE(FPrompt.Messages().isEmpty());
    EXPECT_EQ(FPrompt.Messages().last(), "10.53%  G4  Float G4\r0.00%  G6  Float G6\r");

    bool exported = false;
    tab.ExportaCNC = [&exported](TOptiGeamBaza& baza) { exported = baza.ListaGeamuri.size() == 1; };
    tab.btnComEx_ExportaCNCClick();
    EXPECT_TRUE(exported);
}

TEST_F(ExecutedTabs, EmptyOptimisationsTableLeavesTheComboAndTheButtonAlone)
{
    Sql("DELETE FROM Optimizari");
    TTabOptimizariExecutate tab(*FContext);
    tab.ReincarcaLuniOptimizari();
    EXPECT_EQ(tab.cobxLunaOptimizari()->count(), 0);
    EXPECT_FALSE(tab.btnPierdereMediePeLuna()->isEnabled());
}

// In the main window the orders grid keeps the height the product ini holds,
// and every grid's columns are saved when the tab changes and when the
// window goes, whatever changed just before.
TEST_F(ExecutedTabs, InTheMainWindowTheGridsKeepTheirHeightAndColumns)
{
    FContext.reset();
    {
        QDir().mkpath(DataRoot5());
        TMemIniFile ini(DataRoot5() + "Vitralo.ini");
        ini.WriteInteger("Vitralo", "dbgfComExec", 150);
        ini.WriteBool("Vitralo", "TestOpti", true);
        ini.UpdateFile();
    }
    TApplicationContext context(FPrompt, FShell, FClock);
    QTemporaryDir programFolder;
    TOptiuniMain optiuni;
    optiuni.folderProgram = programFolder.path();
    optiuni.azi = [] { return QDate(2026, 12, 13); };
    QString comenziGrid;
    QString optimizariGrid;
    {
        TMain main(context, optiuni);
        ConnectExecutedCommands(main, context);
        main.show();
        auto* comenzi = main.findChild<TTabComenziExecutate*>();
        auto* optimizari = main.findChild<TTabOptimizariExecutate*>();
        ASSERT_TRUE(comenzi && optimizari);
        main.PageControl1()->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_EQ(comenzi->InaltimeComenzi(), 150);
        main.resize(main.width(), main.height() + 150);
        QApplication::processEvents();
        EXPECT_EQ(comenzi->InaltimeComenzi(), 150) << "the panes below take what the window gains";

        comenzi->cobxLunaComExec()->setCurrentText(FLuna);
        comenzi->TimerComExecTimer();
        ASSERT_TRUE(comenzi->uqComExecV().Active() && comenzi->uqDimExecV().Active());
        TDBGrid& orders = *comenzi->dbgfComExec()->DBGrid();
        comenziGrid = orders.objectName();
        orders.setColumnWidth(orders.ColumnByFieldName("Fisier"), 133);
        comenzi->dbgDimExec()->setColumnWidth(comenzi->dbgDimExec()->ColumnByFieldName("Descriere"), 144);

        main.PageControl1()->setCurrentIndex(2);
        optimizari->cobxLunaOptimizari()->setCurrentText(FLuna);
        ASSERT_TRUE(optimizari->uqOptimizariV().Active());
        TDBGrid& plans = *optimizari->dbgfOptimizari()->DBGrid();
        optimizariGrid = plans.objectName();
        plans.setColumnWidth(plans.ColumnByFieldName("NrOpti"), 155);
        comenzi->SetInaltimeComenzi(180);
    }
    const TMemIniFile ini(DataRoot5() + "Vitralo.ini");
    auto width = [&ini](const QString& section, const QString& grid, const QString& field) {
        for (const TColPtSalvare& column : ReadSavedColumns(ini, section, grid))
            if (column.Name == field)
                return column.Width;
        return -1;
    };
    EXPECT_EQ(width("dbgfComExec", comenziGrid, "Fisier"), 133) << "saved as the tab changed";
    EXPECT_EQ(width("dbgDimExec", "dbgDimExec", "Descriere"), 144) << "saved as the tab changed";
    EXPECT_EQ(width("dbgfOptimizari", optimizariGrid, "NrOpti"), 155) << "saved as the window went";
    EXPECT_EQ(ini.ReadInteger("Vitralo", "dbgfComExec", 0), 180);
}

// A day spent on the orders in work alone keeps the executed orders' height:
// the tab never shown has no height of its own to save.
TEST_F(ExecutedTabs, AWindowClosedBeforeTheTabShowedKeepsTheOrdersHeight)
{
    FContext.reset();
    const QString iniFile = DataRoot5() + "Vitralo.ini";
    TApplicationContext context(FPrompt, FShell, FClock);
    QTemporaryDir programFolder;
    TOptiuniMain optiuni;
    optiuni.folderProgram = programFolder.path();
    optiuni.azi = [] { return QDate(2026, 12, 13); };
    const auto dayWithoutTheTab = [&] {
        TMain main(context, optiuni);
        ConnectExecutedCommands(main, context);
        main.show();
        QApplication::processEvents();
    };
    const auto saved = [&iniFile] { return TMemIniFile(iniFile).ReadInteger("Vitralo", "dbgfComExec", 0); };

    dayWithoutTheTab();
    const int first = saved();
    EXPECT_GT(first, 50) << "a first start saves the height the tab starts with";
    {
        TMemIniFile ini(iniFile);
        ini.WriteInteger("Vitralo", "dbgfComExec", 150);
        ini.UpdateFile();
    }
    dayWithoutTheTab();
    EXPECT_EQ(saved(), 150);
    {
        TMain main(context, optiuni);
        ConnectExecutedCommands(main, context);
        main.show();
        main.PageControl1()->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_EQ(main.findChild<TTabComenziExecutate*>()->InaltimeComenzi(), 150) << "the next day shows it";
    }
}

// The main window over the fixture's data, its executed tabs on this month.
class ExecutedTabsInMain : public ExecutedTabs {
protected:
    void SetUp() override
    {
        ExecutedTabs::SetUp();
        if (HasFatalFailure())
            return;
        FContext.reset();
        {
            TMemIniFile ini(DataRoot5() + "Vitralo.ini");
            ini.WriteBool("Vitralo", "TestOpti", true);
            ini.UpdateFile();
        }
        OpenMain();
    }
    void TearDown() override
    {
        FMain.reset();
        ExecutedTabs::TearDown();
    }
    void OpenMain()
    {
        FMain.reset();
        FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
        TOptiuniMain optiuni;
        optiuni.folderProgram = FProgramFolder.path();
        optiuni.azi = [] { return QDate(2026, 12, 13); };
        FMain = std::make_unique<TMain>(*FContext, optiuni);
        ConnectExecutedCommands(*FMain, *FContext);
        FMain->resize(1000, 600);
        FMain->show();
        FMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FMain.get()));
        Comenzi = FMain->findChild<TTabComenziExecutate*>();
        Optimizari = FMain->findChild<TTabOptimizariExecutate*>();
        ASSERT_TRUE(Comenzi && Optimizari);
        Comenzi->cobxLunaComExec()->setCurrentText(FLuna);
        Optimizari->cobxLunaOptimizari()->setCurrentText(FLuna);
        ASSERT_TRUE(Comenzi->uqComExecV().Active() && Optimizari->uqOptimizariV().Active());
        QTest::qWait(50);
    }
    QTabWidget& Pages() const { return *FMain->PageControl1(); }
    // The two executed pages: their month box, their list and the toggle of its filter row.
    struct Page {
        int index;
        QComboBox* month;
        TDBGridFilter* grid;
        const char* toggle;
    };
    std::vector<Page> ExecutedPages() const
    {
        return {{1, Comenzi->cobxLunaComExec(), Comenzi->dbgfComExec(), "ToolButton7"},
            {2, Optimizari->cobxLunaOptimizari(), Optimizari->dbgfOptimizari(), "ToolButton8"}};
    }
    QToolButton& Toggle(const char* name) const { return *FMain->findChild<QToolButton*>(name); }
    // Both pages list the month's data anew, as when another month is chosen and this one again.
    void ReadTheMonthAgain() const
    {
        for (QComboBox* month : {Comenzi->cobxLunaComExec(), Optimizari->cobxLunaOptimizari()}) {
            month->setCurrentIndex(month->currentIndex() == 0 ? 1 : 0);
            month->setCurrentText(FLuna);
        }
    }
    // The keyboard on a page's month box, the filter row shown or hidden by its toggle.
    void StartOnMonth(int page, QComboBox& month, TDBGridFilter& grid, QToolButton& toggle, bool rowShown)
    {
        Pages().setCurrentIndex(page);
        month.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&month] { return month.hasFocus(); }, 5000));
        if (grid.FilterVisible() != rowShown) {
            ASSERT_EQ(TypeKey(Qt::Key_Tab), toggle.objectName().toStdString());
            TypeKey(Qt::Key_Space);
            month.setFocus(Qt::BacktabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&month] { return month.hasFocus(); }, 5000));
        }
        ASSERT_EQ(grid.FilterVisible(), rowShown);
        // The row places its boxes when the events of its showing have run.
        if (rowShown) {
            ASSERT_TRUE(QTest::qWaitFor([&grid] { return !ShownFilterEditors(grid).empty(); }, 5000));
        }
    }

    QTemporaryDir FProgramFolder;
    std::unique_ptr<TMain> FMain;
    TTabComenziExecutate* Comenzi = nullptr;
    TTabOptimizariExecutate* Optimizari = nullptr;
};

std::vector<std::string> Names(const std::vector<QWidget*>& controls)
{
    std::vector<std::string> names;
    for (const QWidget* control : controls)
        names.push_back(control->objectName().toStdString());
    return names;
}

// Tab walks from the month box past the toggle "Filtru vizibil" along the
// filter row: its menu button, the shown editors column by column, the filter
// button; then to the grid, and Shift+Tab walks back; a hidden row is passed
// over. Both executed tabs.
TEST_F(ExecutedTabsInMain, TabWalksFromTheMonthPastTheFilterRowToTheGridAndBack)
{
    struct Page {
        int index;
        QComboBox* month;
        TDBGridFilter* grid;
        const char* toggle;
    };
    for (const Page& page : {Page {1, Comenzi->cobxLunaComExec(), Comenzi->dbgfComExec(), "ToolButton7"},
             Page {2, Optimizari->cobxLunaOptimizari(), Optimizari->dbgfOptimizari(), "ToolButton8"}}) {
        SCOPED_TRACE(page.toggle);
        StartOnMonth(page.index, *page.month, *page.grid, Toggle(page.toggle), true);
        std::vector<std::string> chain = {page.month->objectName().toStdString(), page.toggle, "ButtonMenu"};
        const std::vector<std::string> editors = Names(ShownFilterEditors(*page.grid));
        ASSERT_GE(editors.size(), 2U);
        chain.insert(chain.end(), editors.begin(), editors.end());
        chain.push_back("ButtonFiltreaza");
        chain.push_back(page.grid->DBGrid()->objectName().toStdString());
        std::vector<std::string> walked = {chain.front()};
        for (size_t i = 1; i < chain.size(); ++i)
            walked.push_back(TypeKey(Qt::Key_Tab));
        EXPECT_EQ(walked, chain) << "Tab";
        std::vector<std::string> back = {walked.back()};
        for (size_t i = 1; i < chain.size(); ++i)
            back.push_back(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier));
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, chain) << "Shift+Tab";
        std::cout << "[ info     ] " << page.toggle << ": " << chain.size() - 1
                  << " Tabs from the month box to the grid with the filter row shown\n";

        // The row hidden by its toggle: two Tabs, each way.
        ASSERT_EQ(TypeKey(Qt::Key_Tab), page.toggle);
        TypeKey(Qt::Key_Space);
        ASSERT_FALSE(page.grid->FilterVisible());
        EXPECT_EQ(TypeKey(Qt::Key_Tab), page.grid->DBGrid()->objectName().toStdString());
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), page.toggle);
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), page.month->objectName().toStdString());
    }
}

// Tab and Shift+Tab leave every kind of filter editor of the executed orders
// at once, keys typed as a person does: empty or filled-in, and a date
// erased by Backspace, which is an empty date.
TEST_F(ExecutedTabsInMain, TabAndShiftTabLeaveEveryKindOfFilterEditor)
{
    TDBGridFilter& grid = *Comenzi->dbgfComExec();
    StartOnMonth(1, *Comenzi->cobxLunaComExec(), grid, Toggle("ToolButton7"), true);
    const struct Case {
        const char* field;
        const char* editor;
        bool filled;
    } cases[] = {
        {"ID", "edtCondJID", false}, // a single plain edit
        {"Vanzator", "tipCondVanzator", false}, // the condition button
        {"Vanzator", "edtCondJVanzator", false}, // the text under it
        {"CodClient", "edtCondSCodClient", false}, // number from
        {"CodClient", "edtCondJCodClient", false}, // number to
        {"DataCreare", "edtCondSDataCreare", false},
        {"DataCreare", "edtCondJDataCreare", false},
        {"DataLivrare", "edtCondSDataLivrare", false},
        {"DataLivrare", "edtCondJDataLivrare", false},
        {"DataIncepere", "edtCondSDataIncepere", false},
        {"DataIncepere", "edtCondJDataIncepere", false},
        {"DataTerminare", "edtCondSDataTerminare", false},
        {"DataTerminare", "edtCondJDataTerminare", false},
        {"CodIntern", "tipCondCodIntern", false},
        {"CodIntern", "edtCondJCodIntern", false},
        {"DataCreare", "edtCondSDataCreare", true},
        {"DataTerminare", "edtCondJDataTerminare", true},
    };
    TDBGrid& orders = *grid.DBGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editor) + (c.filled ? " filled in" : ""));
        // The column in view, so that its editors show.
        orders.scrollTo(orders.model()->index(0, orders.ColumnByFieldName(c.field)));
        QTest::qWait(50);
        std::vector<QWidget*> chain = ShownFilterEditors(grid);
        chain.insert(chain.begin(), grid.findChild<QWidget*>("ButtonMenu"));
        chain.push_back(grid.ButtonFiltreaza());
        const auto at =
            std::find_if(chain.begin(), chain.end(), [&c](const QWidget* w) { return w->objectName() == c.editor; });
        ASSERT_NE(at, chain.end()) << "not shown";
        const std::string editor = c.editor;
        const std::string next = (*(at + 1))->objectName().toStdString();
        const std::string previous = (*(at - 1))->objectName().toStdString();
        // Arriving by Tab from the control before.
        (*(at - 1))->setFocus(Qt::TabFocusReason);
        QTest::qWait(50);
        ASSERT_EQ(TypeKey(Qt::Key_Tab), editor);
        if (c.filled) {
            // A date picked in the calendar ("Azi").
            auto* date = qobject_cast<TDateBox*>(*at);
            ASSERT_TRUE(date);
            date->SetValue(QDate(2026, 12, 1));
            (*(at - 1))->setFocus(Qt::TabFocusReason);
            QTest::qWait(50);
            ASSERT_EQ(TypeKey(Qt::Key_Tab), editor);
        }
        EXPECT_EQ(TypeKey(Qt::Key_Tab), next) << "Tab leaves";
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), editor) << "Shift+Tab comes back";
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), previous) << "Shift+Tab leaves";
        if (c.filled) {
            // Erased by keys, the date is gone: Tab leaves the box, as an empty one.
            auto* date = qobject_cast<TDateBox*>(*at);
            ASSERT_EQ(TypeKey(Qt::Key_Tab), editor);
            TypeKey(Qt::Key_A, Qt::ControlModifier);
            TypeKey(Qt::Key_Backspace);
            EXPECT_TRUE(date->IsEmpty());
            EXPECT_FALSE(date->Value().isValid()) << "no old date kept behind the blank";
            EXPECT_EQ(TypeKey(Qt::Key_Tab), next) << "Tab leaves the erased date";
            EXPECT_TRUE(date->text().isEmpty()) << "and the old date does not come back";
        }
        if (HasFailure())
            return;
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the page from every control of the
// executed tabs, the filter row's empty and filled-in dates among them, and
// take the keyboard to the new page's first control; from a grid, where Tab
// walks the cells, they leave the grid for the control after or before it.
TEST_F(ExecutedTabsInMain, CtrlTabTurnsThePageFromEveryControlAndLeavesTheGrids)
{
    const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
    const std::vector<Page> pages = ExecutedPages();
    const std::string firstOf[] = {"", "cobxLunaComExec", "cobxLunaOptimizari"};
    for (const Page& page : pages) {
        StartOnMonth(page.index, *page.month, *page.grid, Toggle(page.toggle), true);
        if (page.index == 2) {
            // A date filled in too.
            auto* date =
                qobject_cast<TDateBox*>(page.grid->UpperEditor(page.grid->DBGrid()->ColumnByFieldName("Data")));
            ASSERT_TRUE(date);
            date->SetValue(QDate(2026, 12, 1));
        }
        std::vector<QWidget*> controls;
        for (int column = 0; column < page.grid->DBGrid()->ColumnCount(); ++column)
            for (QWidget* editor : {static_cast<QWidget*>(page.grid->ConditionButton(column)),
                     page.grid->UpperEditor(column), page.grid->LowerEditor(column)})
                if (editor && editor->isVisible())
                    controls.push_back(editor);
        ASSERT_GE(controls.size(), 2U);
        controls.insert(controls.begin(), {page.month, &Toggle(page.toggle)});
        for (QWidget* control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            for (const auto& [key, modifiers, to] :
                {std::tuple(Qt::Key_Tab, Qt::KeyboardModifiers(Qt::ControlModifier), (page.index + 1) % 3),
                    std::tuple(Qt::Key_Backtab, back, page.index - 1)}) {
                Pages().setCurrentIndex(page.index);
                control->setFocus(Qt::TabFocusReason);
                QTest::qWait(50);
                ASSERT_EQ(QApplication::focusWidget(), control);
                const std::string now = TypeKey(key, modifiers);
                EXPECT_EQ(Pages().currentIndex(), to);
                if (!firstOf[to].empty()) { // the orders in work are not on this window
                    EXPECT_EQ(now, firstOf[to]);
                }
            }
        }
    }

    // The grids: back to the control just before them, the filter row's last.
    Pages().setCurrentIndex(1);
    const struct Way {
        QWidget* grid;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;
    } ways[] = {
        {Comenzi->dbgfComExec()->DBGrid(), Qt::Key_Backtab, back, "ButtonFiltreaza"},
        {Comenzi->dbgfComExec()->DBGrid(), Qt::Key_Tab, Qt::ControlModifier, "dbgDimExec"},
        {Comenzi->dbgDimExec(), Qt::Key_Backtab, back, "dbgfComExecDBGrid"},
        {Optimizari->dbgfOptimizari()->DBGrid(), Qt::Key_Backtab, back, "ButtonFiltreaza"},
        {Optimizari->dbgfOptimizari()->DBGrid(), Qt::Key_Tab, Qt::ControlModifier, "edtCodOpti"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.grid->objectName().toStdString() + " to " + way.to);
        Pages().setCurrentIndex(way.grid == Optimizari->dbgfOptimizari()->DBGrid() ? 2 : 1);
        way.grid->setFocus(Qt::TabFocusReason);
        QTest::qWait(50);
        EXPECT_EQ(TypeKey(way.key, way.modifiers), way.to);
    }
}

// "Filtru vizibil" is down exactly while its filter row shows: as the window
// opens with the layout stored last time, after a press, after a month
// change that restores the layout, and at the next start.
TEST_F(ExecutedTabsInMain, TheFilterToggleIsDownWhileTheRowShows)
{
    const auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Toggle("ToolButton7").isChecked(), Comenzi->dbgfComExec()->FilterVisible());
        EXPECT_EQ(Toggle("ToolButton8").isChecked(), Optimizari->dbgfOptimizari()->FilterVisible());
    };
    check("opened");
    for (const char* toggle : {"ToolButton7", "ToolButton8"}) {
        Pages().setCurrentIndex(std::string(toggle) == "ToolButton7" ? 1 : 2);
        QToolButton& button = Toggle(toggle);
        button.setFocus(Qt::TabFocusReason);
        const bool before = button.isChecked();
        TypeKey(Qt::Key_Space);
        EXPECT_NE(button.isChecked(), before) << "the first press changes the row";
        check("pressed");
    }
    // Another month and back: the layout is saved and restored each time.
    Comenzi->cobxLunaComExec()->setCurrentIndex(Comenzi->cobxLunaComExec()->currentIndex() == 0 ? 1 : 0);
    Comenzi->cobxLunaComExec()->setCurrentText(FLuna);
    check("month changed");
    const bool shown = Comenzi->dbgfComExec()->FilterVisible();
    FMain.reset();
    OpenMain();
    EXPECT_EQ(Comenzi->dbgfComExec()->FilterVisible(), shown) << "the layout kept the row";
    check("next start");
}

// The style box in the tab widget's corner stays the last control of the
// window's Tab order when the lists make their filter editors anew after the
// window was built (another month).
TEST_F(ExecutedTabsInMain, TheStyleBoxStaysLastAfterTheMonthChanges)
{
    const auto lastOfTheTabOrder = [this] {
        std::string last;
        for (QWidget* w = FMain->nextInFocusChain(); w != FMain.get(); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy())
                last = w->objectName().toStdString();
        return last;
    };
    for (int page : {1, 2}) {
        Pages().setCurrentIndex(page);
        QComboBox* month = page == 1 ? Comenzi->cobxLunaComExec() : Optimizari->cobxLunaOptimizari();
        TDBGridFilter* grid = page == 1 ? Comenzi->dbgfComExec() : Optimizari->dbgfOptimizari();
        grid->SetFilterVisible(true);
        ASSERT_GE(month->count(), 1);
        month->setCurrentIndex(month->count() - 1);
        month->setCurrentText(FLuna);
        QTest::qWait(50);
        EXPECT_EQ(lastOfTheTabOrder(), "cbxWindowStyle") << "page " << page;
        // From the page titles, Shift+Tab reaches the style box first.
        Pages().tabBar()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), "cbxWindowStyle");
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier),
            grid == Comenzi->dbgfComExec() ? "dbgDimExec" : "btnPierdereMediePeLuna");
    }
}

// Dates typed key by key into the filter dates of the executed orders, empty
// or filled, with today in a 30-day month and in February, filter by the
// dates typed: Enter in "from" goes on to "to", Enter there filters. A range
// holds both its days, on this date column too. A text that is no date
// filters nothing and keeps the keyboard, marked, its text selected: Enter
// in a "from" that holds no date does not go on, and Enter in a "to" that
// holds none stays there. An erased date is no date at all.
TEST_F(ExecutedTabsInMain, DatesTypedIntoTheFilterRowFilterByTheDatesTyped)
{
    Sql("UPDATE ComExec SET DataCreare = ? WHERE Fisier = 'Ana'", {QDate(2026, 1, 29)});
    Sql("UPDATE ComExec SET DataCreare = ? WHERE Fisier IN ('Bogdan', 'Cristi')", {QDate(2026, 1, 31)});
    Sql("UPDATE ComExec SET DataCreare = ? WHERE Fisier = 'Dan'", {QDate(2026, 3, 30)});
    TDBGridFilter& grid = *Comenzi->dbgfComExec();
    StartOnMonth(1, *Comenzi->cobxLunaComExec(), grid, Toggle("ToolButton7"), true);
    TDBGrid& orders = *grid.DBGrid();
    const int column = orders.ColumnByFieldName("DataCreare");
    orders.scrollTo(orders.model()->index(0, column));
    QTest::qWait(50);
    auto* from = qobject_cast<TDateBox*>(grid.UpperEditor(column));
    auto* to = qobject_cast<TDateBox*>(grid.LowerEditor(column));
    ASSERT_TRUE(from && to && from->IsEmpty() && to->IsEmpty());
    const auto listed = [this] {
        QStringList names;
        TSqlQuery& query = Comenzi->uqComExecV();
        for (query.First(); !query.Eof(); query.Next())
            names << query.FieldByName("Fisier").AsString();
        names.sort();
        return names.join(' ').toStdString();
    };
    const auto type = [](const char* keys) {
        for (const char key : std::string(keys)) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QChar(key)));
            QTest::qWait(20);
        }
    };
    const QDate november(2025, 11, 15);
    const QDate february(2026, 2, 10);
    const struct {
        QDate today;
        const char* from; // typed over what the box holds; "" erases it
        const char* to;
        const char* listed;
    } cases[] = {
        {november, "31.01.2026", "31.01.2026", "Bogdan Cristi"}, // one day, a 31st
        {february, "29.01.2026", "31012026", "Ana Bogdan Cristi"}, // ending on the orders' day
        {february, "29.01.2026", "30.03.2026", "Ana Bogdan Cristi Dan"},
        {february, "30.03.2026", "", "Dan"}, // a single date: that day
        {november, "", "31.01.26", "Bogdan Cristi"},
        {february, "31.04.2026", "", "Bogdan Cristi"}, // no date: the filter in force stays
        {february, "", "30.02.2026", "Bogdan Cristi"},
        {february, "31.04.2026", "30.02.2026", "Bogdan Cristi"},
        {february, "", "", "Ana Bogdan Cristi Dan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to);
        FClock.SetCurrentDateTime(QDateTime(c.today, QTime(10, 0)));
        // Arriving by Tab from the editor before.
        const std::vector<QWidget*> row = ShownFilterEditors(grid);
        const auto at = std::find(row.begin(), row.end(), from);
        ASSERT_TRUE(at != row.end() && at != row.begin());
        (*(at - 1))->setFocus(Qt::TabFocusReason);
        QTest::qWait(50);
        ASSERT_EQ(TypeKey(Qt::Key_Tab), from->objectName().toStdString());
        if (*c.from == '\0')
            TypeKey(Qt::Key_Backspace);
        type(c.from);
        std::string focus = TypeKey(Qt::Key_Return);
        if (from->IsNotADate()) {
            EXPECT_EQ(focus, from->objectName().toStdString()) << "Enter keeps the keyboard in a \"from\" of no date";
            EXPECT_TRUE(from->IsMarked()) << "the box shows it is no date";
            EXPECT_EQ(from->selectedText(), from->text()) << "its text selected";
            focus = TypeKey(Qt::Key_Tab);
        }
        ASSERT_EQ(focus, to->objectName().toStdString()) << "on to the \"to\" date";
        if (*c.to == '\0')
            TypeKey(Qt::Key_Backspace);
        type(c.to);
        focus = TypeKey(Qt::Key_Return);
        EXPECT_EQ(listed(), c.listed);
        // The box with the keyboard keeps it when it holds no date.
        TDateBox* refused = to->IsNotADate() ? to : from->IsNotADate() ? from : nullptr;
        if (refused) {
            EXPECT_TRUE(refused->IsMarked()) << "the box shows it is no date";
            EXPECT_EQ(focus, refused->objectName().toStdString()) << "and has the keyboard";
            EXPECT_EQ(refused->selectedText(), refused->text()) << "its text selected";
        }
    }
}

// No filter box is drawn under the row's own buttons, at any width of the
// window and wherever the list is scrolled: the grid's indicator column
// keeps the first column's boxes right of "-", and what would reach under
// "Filtreaza" is cut off at its edge; End in the grid brings the last
// column's boxes out from under it. Tab walks every shown box, each scrolled
// wholly into sight as it takes the keyboard.
TEST_F(ExecutedTabsInMain, FilterBoxesLieClearOfTheRowButtons)
{
    const std::vector<Page> pages = ExecutedPages();
    for (const Page& page : pages) {
        StartOnMonth(page.index, *page.month, *page.grid, Toggle(page.toggle), true);
        QScrollBar* scroll = page.grid->DBGrid()->horizontalScrollBar();
        for (const int width : {1000, 760, 1234}) {
            FMain->resize(width, 600);
            QTest::qWait(100);
            for (const int step : {0, 1, 2}) {
                SCOPED_TRACE("page " + std::to_string(page.index) + ", width " + std::to_string(width) + ", scrolled " +
                    std::to_string(step) + "/2");
                scroll->setValue(scroll->maximum() * step / 2);
                QTest::qWait(50);
                EXPECT_GE(ExpectShownEditorsClearOfTheRowButtons(*page.grid), 3);
            }
            SCOPED_TRACE("page " + std::to_string(page.index) + ", width " + std::to_string(width));
            // End in the grid brings the last column's boxes out from under "Filtreaza", whole.
            page.grid->DBGrid()->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&page] { return page.grid->DBGrid()->hasFocus(); }));
            TypeKey(Qt::Key_End);
            ExpectWhollyInSight(*page.grid, *ShownFilterEditors(*page.grid).back());
            EXPECT_EQ(Names(WalkTheFilterRow(*page.grid)), Names(ShownFilterEditors(*page.grid)));
        }
    }
}

// The filter rows of both executed pages, with rows listed and with none,
// at the width of a maximised window (of a wide screen), of a restored one
// and of the guide's pictures: a filter typed while the window was wide
// stays within Tab's reach when it is narrow, and a second filter typed
// there lists what matches both; Tab walks every shown column's boxes in
// column order, each wholly in sight at its column's width, clear of "-" and
// "Filtreaza", also to the last column's and in a grid without rows.
TEST_F(ExecutedTabsInMain, AFilterTypedWhileWideStaysWithinTabsReachWhenNarrow)
{
    Sql("UPDATE ComExec SET Fisier = 'Popescu', CodUnicOferta = 42, CodCicluProd = 7 WHERE Fisier = 'Ana'");
    Sql("UPDATE ComExec SET Fisier = 'Popa', CodCicluProd = 7 WHERE Fisier = 'Bogdan'");
    Sql("UPDATE Optimizari SET Comenzi = 'Popescu, Dan' WHERE NrOpti IN (1, 3)");
    ReadTheMonthAgain();
    const struct Filter {
        int page;
        const char* field; // a far column, then one near the left
        QString value;
        int listed;
    } filters[] = {
        {1, "CodUnicOferta", "42", 1}, // the steps of a user who found the fault
        {1, "Fisier", "Pop", 1},
        {1, "CodCicluProd", "12345", 0}, // none listed
        {1, "Fisier", "Pop", 0},
        {2, "Comenzi", "Popescu", 2},
        {2, "NrOpti", "1", 1},
        {2, "Comenzi", "Ion", 0},
        {2, "NrOpti", "1", 0},
    };
    const std::vector<Page> pages = ExecutedPages();
    for (const int narrow : {1100, 902}) {
        for (size_t f = 0; f < std::size(filters); f += 2) {
            const Filter& wide = filters[f];
            const Filter& near = filters[f + 1];
            const Page& page = pages[static_cast<size_t>(wide.page - 1)];
            TDBGridFilter& grid = *page.grid;
            SCOPED_TRACE("page " + std::to_string(wide.page) + ", " + wide.field + " " + wide.value.toStdString() +
                ", narrowed to " + std::to_string(narrow));
            FMain->resize(1600, 600);
            StartOnMonth(page.index, *page.month, grid, Toggle(page.toggle), true);
            QWidget* farBox = grid.LowerEditor(grid.DBGrid()->ColumnByFieldName(wide.field));
            QWidget* nearBox = grid.LowerEditor(grid.DBGrid()->ColumnByFieldName(near.field));
            farBox->setFocus(Qt::TabFocusReason);
            TypeText(wide.value);
            TypeKey(Qt::Key_Return);
            ASSERT_EQ(grid.CDS()->RecordCount(), wide.listed);

            const int wideWidth = grid.width();
            FMain->resize(narrow, 600);
            QTRY_VERIFY(grid.width() < wideWidth);
            EXPECT_EQ(grid.CDS()->RecordCount(), wide.listed) << "the filter stays in force";
            const std::vector<QWidget*> walked = WalkTheFilterRow(grid);
            EXPECT_EQ(Names(walked), Names(ShownFilterEditors(grid))) << "every shown box, column by column";
            EXPECT_NE(std::find(walked.begin(), walked.end(), farBox), walked.end()) << "Tab reaches the far box";
            std::cout << "[ info     ] page " << wide.page << " at " << narrow << " px: " << walked.size() + 1
                      << " Tabs from \"-\" to \"Filtreaza\"\n";
            EXPECT_EQ(qobject_cast<QLineEdit*>(farBox)->text(), wide.value);
            ASSERT_TRUE(TabTo(grid, nearBox));
            TypeText(near.value);
            TypeKey(Qt::Key_Return);
            EXPECT_EQ(grid.CDS()->RecordCount(), near.listed) << "what matches both";
            TypeKey(Qt::Key_Escape);
            ASSERT_TRUE(qobject_cast<QLineEdit*>(farBox)->text().isEmpty());
        }
    }
}

// A box of a far column, reached by Tab, keeps the keyboard and stays wholly
// in sight when Enter filters by what was typed into it, when Escape cancels
// the filter, and when Enter in the box emptied lists everything again: with
// orders listed and with none, at the width of the guide's pictures and of a
// restored window.
TEST_F(ExecutedTabsInMain, TheBoxWithTheKeyboardStaysInSightWhenTheFilterChanges)
{
    Sql("UPDATE ComExec SET CodUnicOferta = 42 WHERE Fisier = 'Ana'");
    ReadTheMonthAgain();
    TDBGridFilter& grid = *Comenzi->dbgfComExec();
    const struct {
        const char* typed;
        int listed;
    } filters[] = {{"42", 1}, {"12345", 0}};
    for (const int width : {902, 1100}) {
        for (const auto& filter : filters) {
            SCOPED_TRACE(std::string(filter.typed) + " at " + std::to_string(width));
            FMain->resize(width, 600);
            StartOnMonth(1, *Comenzi->cobxLunaComExec(), grid, Toggle("ToolButton7"), true);
            const int all = grid.CDS()->RecordCount();
            QWidget* box = grid.LowerEditor(grid.DBGrid()->ColumnByFieldName("CodUnicOferta"));
            const std::string name = box->objectName().toStdString();
            ASSERT_TRUE(TabTo(grid, box));
            ExpectWhollyInSight(grid, *box);
            const auto expectInSight = [&grid, box, &name](const char* after) {
                SCOPED_TRACE(after);
                EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard stays in " << name;
                ExpectWhollyInSight(grid, *box);
            };
            TypeText(filter.typed);
            TypeKey(Qt::Key_Return);
            EXPECT_EQ(grid.CDS()->RecordCount(), filter.listed);
            expectInSight("Enter");
            TypeKey(Qt::Key_Escape);
            EXPECT_EQ(grid.CDS()->RecordCount(), all);
            expectInSight("Escape");
            TypeText(filter.typed);
            TypeKey(Qt::Key_Return);
            for (size_t i = 0; i < std::string(filter.typed).size(); ++i)
                TypeKey(Qt::Key_Backspace);
            TypeKey(Qt::Key_Return);
            EXPECT_EQ(grid.CDS()->RecordCount(), all);
            expectInSight("Enter in the emptied box");
            if (HasFailure())
                return;
        }
    }
}

// A date box that holds no date, left for the boxes of the far columns, is
// brought back into sight with the keyboard when the filter refuses it (Enter
// in the row's last box), and the list stays as it was: both executed
// pages, at three widths, with orders listed and with none.
TEST_F(ExecutedTabsInMain, ARefusedDateIsBroughtIntoSightWithTheKeyboard)
{
    const struct Case {
        int page;
        const char* date;
        bool upper;
        const char* none; // a column and a value that list nothing
        const char* nothing;
    } cases[] = {
        {1, "DataCreare", true, "CodCicluProd", "12345"},
        {1, "DataCreare", false, "ID", "999"},
        {2, "Data", true, "NrOpti", "999"},
    };
    const std::vector<Page> pages = ExecutedPages();
    for (const int width : {1600, 1100, 902}) {
        for (const bool rows : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.date) + (c.upper ? " from" : " to") + " at " + std::to_string(width) +
                    (rows ? " with rows" : " without"));
                const Page& page = pages[static_cast<size_t>(c.page - 1)];
                TDBGridFilter& grid = *page.grid;
                FMain->resize(width, 600);
                StartOnMonth(page.index, *page.month, grid, Toggle(page.toggle), true);
                TDBGrid& list = *grid.DBGrid();
                if (!rows) {
                    grid.LowerEditor(list.ColumnByFieldName(c.none))->setFocus(Qt::TabFocusReason);
                    TypeText(c.nothing);
                    TypeKey(Qt::Key_Return);
                    ASSERT_EQ(grid.CDS()->RecordCount(), 0);
                }
                const int listed = grid.CDS()->RecordCount();
                const int column = list.ColumnByFieldName(c.date);
                auto* date = qobject_cast<TDateBox*>(c.upper ? grid.UpperEditor(column) : grid.LowerEditor(column));
                ASSERT_TRUE(date);
                date->setFocus(Qt::TabFocusReason);
                TypeText("31.04.2026");
                // On along the row to its last box.
                QWidget* last = ShownFilterEditors(grid).back();
                for (int tabs = 0; tabs < 80 && QApplication::focusWidget() != last; ++tabs)
                    TypeKey(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), last);
                ExpectWhollyInSight(grid, *last);
                if (width == 902 && c.page == 1) {
                    EXPECT_NE(PartInSight(grid, *date), FilterRowPlace(grid, *date)) << "the date is not in sight";
                }
                EXPECT_EQ(TypeKey(Qt::Key_Return), date->objectName().toStdString()) << "the date has the keyboard";
                EXPECT_TRUE(date->IsMarked());
                EXPECT_EQ(date->selectedText(), date->text());
                ExpectWhollyInSight(grid, *date);
                EXPECT_EQ(grid.CDS()->RecordCount(), listed) << "nothing filtered";
                // Escape cancels the filter: every box empty, every order listed.
                TypeKey(Qt::Key_Escape);
                EXPECT_TRUE(date->IsEmpty());
                EXPECT_GT(grid.CDS()->RecordCount(), 0);
                if (HasFailure())
                    return;
            }
        }
    }
}

// In the filter row Down goes from a "from" date to its "to" date, and
// Alt+Down opens the "from" date's calendar, as it does off the row.
TEST_F(ExecutedTabsInMain, AltDownOpensTheCalendarOfAFromDate)
{
    TDBGridFilter& grid = *Comenzi->dbgfComExec();
    StartOnMonth(1, *Comenzi->cobxLunaComExec(), grid, Toggle("ToolButton7"), true);
    TDBGrid& orders = *grid.DBGrid();
    const int column = orders.ColumnByFieldName("DataIncepere");
    orders.scrollTo(orders.model()->index(0, column));
    QTest::qWait(50);
    auto* from = qobject_cast<TDateBox*>(grid.UpperEditor(column));
    auto* to = qobject_cast<TDateBox*>(grid.LowerEditor(column));
    ASSERT_TRUE(from && to);
    from->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    EXPECT_EQ(TypeKey(Qt::Key_Down), to->objectName().toStdString());
    from->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    TypeKey(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(from->calendarWidget()->isVisible()) << "the calendar open";
    TypeKey(Qt::Key_Escape);
    EXPECT_FALSE(from->calendarWidget()->isVisible());
    EXPECT_TRUE(from->IsEmpty());
}

} // namespace
} // namespace vitralo::testing

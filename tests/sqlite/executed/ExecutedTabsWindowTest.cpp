#include "app/executed/TabComenziExecutate.h"
#include "app/executed/TabOptimizariExecutate.h"
#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/ApplicationContext.h"
#include "optimisation/stream/OptimizareStream.h"
#include "platform/ini/MemIniFile.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/product/DataFolders.h"
#include "support/CutTreeBuilder.h"
#include "support/FakeClock.h"
#include "support/ProgramIniScope.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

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
    const QString folder = QStringLiteral(VITRALO_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    window.resize(1000, 520);
    window.show();
    // Twice: the filter rows place their editors once the grids are laid out.
    for (int i = 0; i < 2; ++i)
        QApplication::processEvents();
    window.grab().save(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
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

} // namespace
} // namespace vitralo::testing

// The keyboard on "Comenzi in lucru" of the real main window.

#include "app/mainwindow/MainForm.h"
#include "app/orders/TabComenziInLucru.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "support/ImageDifference.h"
#include "support/ProgramFixture.h"
#include "support/Screenshots.h"
#include "support/TypedKeys.h"
#include "support/WriteFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vitralo::testing {
namespace {

class OrdersInWorkKeys : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Write(DataRoot5() + QStringLiteral("Vitralo.ini"), "[Vitralo]\nTestOpti=1\n");
        Baza([](TSqlConnection& c) {
            c.ExecSQL(QStringLiteral("INSERT INTO ComNeexec (ID, Fisier, DataLivrare) VALUES (1, 'A', '2027-01-05')"));
            c.ExecSQL(QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, Taiat1, "
                                     "DeTaiat1) VALUES (1, 'A', 'P1', 900, 500, 3, 'G4', 0, 3), "
                                     "(1, 'A', 'P2', 800, 400, 1, 'G4', 0, 1)"));
        });
    }
};

// Tab walks the panes' cells; past the last one it goes on round the page,
// to its first control, as Ctrl+Tab leaves the grid, and Shift+Tab before
// the first cell goes back to the navigator's buttons; the style box in the
// page titles' corner stays the window's last control.
TEST_F(OrdersInWorkKeys, TabPastThePanesLastCellStaysOnThePage)
{
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    tab->BifeazaComanda(0, true);
    TDBGrid& grid = *tab->dbgDimNeexec->DBGrid();
    ASSERT_EQ(grid.model()->rowCount(), 2);
    QTest::qWait(50);
    const std::string name = grid.objectName().toStdString();

    grid.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(50);
    ASSERT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "clbComenzi");
    EXPECT_EQ(main.PageControl1()->currentIndex(), 0);
    EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), "qt_tabwidget_tabbar");
    EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), "cbxWindowStyle") << "last of the window";
    EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), name) << "the page's last control before it";

    // Back at the first cell, Shift+Tab goes to the filter row above, and so
    // does Ctrl+Shift+Tab, from any cell: the control just before the grid.
    // The filter row's nearest shown editor before the grid, as the grid now scrolls.
    const auto above = [&] {
        for (QWidget* w = grid.previousInFocusChain(); w != &grid && tab->dbgDimNeexec->isAncestorOf(w);
             w = w->previousInFocusChain())
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
                return w->objectName().toStdString();
        return std::string("btnCancel");
    };
    for (const auto& [cell, modifiers] : {std::pair(Qt::Key_Home, Qt::KeyboardModifiers(Qt::ShiftModifier)),
             std::pair(Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier),
             std::pair(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier)}) {
        grid.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&grid, cell, Qt::ControlModifier);
        QTest::qWait(50);
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, modifiers), above()) << (cell == Qt::Key_Home ? "first" : "last") << " cell";
    }
    grid.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(TypeKey(Qt::Key_Tab, Qt::ControlModifier), "clbComenzi") << "Ctrl+Tab leaves the same way";
}

// With no orders in work, the order list and the pane grid still show at a
// glance which of them has the keyboard: it reaches each by Tab, and leaves
// it by Tab, and each shows something that stands out while it has it.
TEST_F(OrdersInWorkKeys, EmptyListAndGridShowWhichHasTheKeyboard)
{
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    Conn().ExecSQL(QStringLiteral("DELETE FROM DimNeexec"));
    Conn().ExecSQL(QStringLiteral("DELETE FROM ComNeexec"));
    tab->ReincarcaListaComenzi();
    QTest::qWait(50);
    ASSERT_EQ(tab->clbComenzi->count(), 0);
    TDBGrid& grid = *tab->dbgDimNeexec->DBGrid();
    ASSERT_EQ(grid.model()->rowCount(), 0);

    for (QAbstractItemView* view :
        {static_cast<QAbstractItemView*>(tab->clbComenzi), static_cast<QAbstractItemView*>(&grid)}) {
        const std::string name = view->objectName().toStdString();
        SCOPED_TRACE(name);
        view->setFocus(Qt::TabFocusReason);
        QTest::qWait(50);
        ASSERT_TRUE(view->hasFocus());
        const QImage focused = view->viewport()->grab().toImage();
        SaveScreenshot(tab->grab().toImage(), QString::fromStdString("orders-in-work-empty-" + name));
        ASSERT_NE(TypeKey(Qt::Key_Tab), name) << "Tab leaves";
        const QImage unfocused = view->viewport()->grab().toImage();

        const ImageDifference differs = Difference(focused, unfocused);
        ASSERT_FALSE(differs.where.isEmpty()) << "nothing shows the keyboard";
        EXPECT_GE(differs.contrast, VisibleContrast) << "a frame that can be seen";
        EXPECT_GE(differs.where.width(), view->viewport()->width() / 2) << "seen at a glance";
    }
    SaveScreenshot(tab->grab().toImage(), QStringLiteral("orders-in-work-empty-without-keyboard"));
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the page from every control of the page
// but a grid, which they leave instead.
TEST_F(OrdersInWorkKeys, CtrlTabTurnsThePageFromEveryControl)
{
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    tab->BifeazaComanda(0, true);
    QTest::qWait(50);
    QWidget& page = *main.PageControl1()->widget(0);
    std::vector<QWidget*> controls;
    for (QWidget* w : page.findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
            qobject_cast<QAbstractItemView*>(w) == nullptr)
            controls.push_back(w);
    ASSERT_GE(controls.size(), 5U);
    for (QWidget* control : controls) {
        for (const auto& [modifiers, to] : {std::pair(Qt::KeyboardModifiers(Qt::ControlModifier), 1),
                 std::pair(Qt::ControlModifier | Qt::ShiftModifier, 2)}) {
            main.PageControl1()->setCurrentIndex(0);
            control->setFocus(Qt::TabFocusReason);
            QTest::qWait(20);
            ASSERT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
            TypeKey(modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            EXPECT_EQ(main.PageControl1()->currentIndex(), to)
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
    }
}

// A second workstation changed a pane line's pieces while this one showed
// the order: the count typed here is refused with the message once the line
// is left, the line shows the other's count again in its place, and typed
// again the count is stored with its count still to cut.
TEST_F(OrdersInWorkKeys, AStalePieceCountIsRefusedAndTheLineShownAgain)
{
    TMain& main = Start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    tab->BifeazaComanda(0, true);
    TDBGrid& grid = *tab->dbgDimNeexec->DBGrid();
    ASSERT_EQ(grid.model()->rowCount(), 2);
    const int nrBuc = grid.ColumnByFieldName(QStringLiteral("NrBuc"));
    const int deTaiat = grid.ColumnByFieldName(QStringLiteral("DeTaiat1"));
    ASSERT_EQ(grid.model()->index(0, grid.ColumnByFieldName(QStringLiteral("Descriere"))).data().toString(), "P1");

    TSqlConnection statia2;
    statia2.ProviderName = SqlProviderSQLite;
    statia2.Database = DataDir5() + QStringLiteral("vitralo.sqlite");
    statia2.Connect();
    statia2.ExecSQL(QStringLiteral("UPDATE DimNeexec SET NrBuc = 4, DeTaiat1 = 4 WHERE Descriere = 'P1'"));

    const auto typePieces = [&](Qt::Key digit) {
        grid.setFocus(Qt::TabFocusReason);
        grid.setCurrentIndex(grid.model()->index(0, nrBuc));
        TypeKey(digit);
        TypeKey(Qt::Key_Return);
        TypeKey(Qt::Key_Down); // leaving the line posts it
    };
    const auto stored = [&](const char* column) {
        return Int(QStringLiteral("SELECT %1 FROM DimNeexec WHERE Descriere = 'P1'").arg(QLatin1String(column)));
    };
    FPrompt.Answer(TMsgResult::OK);
    typePieces(Qt::Key_5);
    EXPECT_EQ(FPrompt.Messages(), QStringList {MesajRandModificat});
    EXPECT_EQ(stored("NrBuc"), 4) << "the other's count is kept";
    EXPECT_EQ(grid.currentIndex().row(), 0) << "back on the refused line";
    EXPECT_EQ(grid.model()->index(0, nrBuc).data().toString(), "4") << "shown again";
    EXPECT_EQ(grid.model()->index(0, deTaiat).data().toString(), "4");
    EXPECT_EQ(main.PanouStare(1)->text().toStdString(), "Nr. Geamuri = 5") << "counted as shown";

    typePieces(Qt::Key_5);
    EXPECT_EQ(FPrompt.Messages().size(), 1);
    EXPECT_EQ(stored("NrBuc"), 5);
    EXPECT_EQ(stored("DeTaiat1"), 5);
}

} // namespace
} // namespace vitralo::testing

// Leaving the grids of the executed tabs by keys, in the real main window.

#include "app/executed/TabComenziExecutate.h"
#include "app/executed/TabOptimizariExecutate.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "support/ProgramFixture.h"
#include "support/TypedKeys.h"
#include "support/WriteFile.h"

#include <QComboBox>
#include <QDate>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace vitralo::testing {
namespace {

class ExecutedGridKeys : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Write(DataRoot5() + QStringLiteral("Vitralo.ini"), "[Vitralo]\nTestOpti=1\n");
        Baza([](TSqlConnection& c) {
            for (int i = 0; i < 3; ++i)
                c.ExecSQL(
                    QStringLiteral("INSERT INTO ComExec (ID, Fisier, CodIntern, DataIncepere) VALUES (?, ?, ?, ?)"),
                    {10 + i, QStringLiteral("Comanda %1").arg(i), QStringLiteral("C%1").arg(i), QDate::currentDate()});
        });
    }
};

// The control that Shift+Tab reaches from the first cell of `grid`: the one
// before it in the window's Tab order that takes the keyboard now.
std::string ControlBeforeInTabOrder(QWidget& grid)
{
    for (QWidget* w = grid.previousInFocusChain(); w != &grid; w = w->previousInFocusChain())
        if (w->window() == grid.window() && !grid.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
            w->focusProxy() == nullptr && w->isVisible() && w->isEnabled())
            return w->objectName().toStdString();
    return "(none)";
}

// From the grid of either executed tab, Ctrl+Shift+Tab goes to the control
// just before the grid in the Tab order, where Shift+Tab from the first cell
// goes: the filter row's last control while the row shows, the toggle
// "Filtru vizibil" while it is hidden.
TEST_F(ExecutedGridKeys, CtrlShiftTabGoesToTheControlJustBeforeTheGrid)
{
    TMain& main = Start();
    auto* comenzi = main.findChild<TTabComenziExecutate*>();
    auto* optimizari = main.findChild<TTabOptimizariExecutate*>();
    ASSERT_TRUE(comenzi && optimizari);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const struct {
        int page;
        TDBGridFilter* grid;
        const char* toggle;
    } pages[] = {{1, comenzi->dbgfComExec(), "ToolButton7"}, {2, optimizari->dbgfOptimizari(), "ToolButton8"}};
    for (const auto& page : pages) {
        main.PageControl1()->setCurrentIndex(page.page);
        QTest::qWait(50);
        QToolButton& toggle = *main.findChild<QToolButton*>(page.toggle);
        TDBGrid& grid = *page.grid->DBGrid();
        for (const bool rowShown : {true, false}) {
            SCOPED_TRACE(std::string(page.toggle) + (rowShown ? ", filter row shown" : ", filter row hidden"));
            if (page.grid->FilterVisible() != rowShown)
                toggle.click();
            QTest::qWait(50);
            ASSERT_EQ(page.grid->FilterVisible(), rowShown);
            const std::string before = ControlBeforeInTabOrder(grid);
            if (rowShown)
                EXPECT_NE(page.grid->findChild<QWidget*>(QString::fromStdString(before)), nullptr)
                    << before << ": one of the filter row's controls";
            else
                EXPECT_EQ(before, page.toggle);

            for (const Qt::KeyboardModifiers modifiers :
                {Qt::ShiftModifier | Qt::ControlModifier, Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
                grid.setFocus(Qt::TabFocusReason);
                QTest::qWait(50);
                TypeKey(Qt::Key_Home, Qt::ControlModifier);
                ASSERT_TRUE(grid.hasFocus());
                EXPECT_EQ(TypeKey(Qt::Key_Backtab, modifiers), before)
                    << (modifiers & Qt::ControlModifier ? "Ctrl+Shift+Tab" : "Shift+Tab");
            }
        }
    }
}

} // namespace
} // namespace vitralo::testing

#include "shared/controls/grid/ControlRoutines.h"
#include "shared/controls/grid/DBGrid.h"
#include "support/DataSetTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

TEST(KVDBGrid, ResetEventOncePerChangeOfTheLeftmostColumn)
{
    auto table = testing::MakeTable({"A|a|1|1|", "B|b|2|2|"});
    TKVDBGrid grid;
    grid.SetDataSet(table.get());
    grid.resize(160, 120);
    for (int c = 0; c < grid.ColumnCount(); ++c)
        grid.setColumnWidth(c, 100);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    int resets = 0;
    grid.OnResetFilterPositions = [&] { ++resets; };
    grid.CheckFirstColumn();
    resets = 0;
    grid.horizontalScrollBar()->setValue(10); // still column 0 at the left
    EXPECT_EQ(resets, 0);
    grid.horizontalScrollBar()->setValue(120); // column 1 now leftmost
    EXPECT_EQ(resets, 1);
    grid.horizontalScrollBar()->setValue(130);
    EXPECT_EQ(resets, 1);
    grid.setColumnWidth(2, 60); // a width change
    EXPECT_EQ(resets, 2);
    grid.horizontalHeader()->moveSection(0, 3);
    EXPECT_EQ(resets, 3);
}

TEST(DBGrid, ColumnLayoutSurvivesFilteringTheDataSet)
{
    auto table = testing::MakeTable({"A|a|1|1|", "B|b|2|2|"});
    TDBGrid grid;
    grid.SetDataSet(table.get());
    grid.setColumnWidth(1, 77);
    grid.SetDisplayOrder({2, 0});
    grid.setColumnHidden(3, true);
    table->SetFilter("Nr = 2");
    table->SetFiltered(true);
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.columnWidth(1), 77);
    EXPECT_EQ(grid.DisplayOrder(), std::vector<int>({2, 0, 1, 3, 4}));
    EXPECT_TRUE(grid.isColumnHidden(3));
}

TEST(ControlRoutines, FocusOnlyWhenTheWholeParentChainIsVisible)
{
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QLineEdit* edit = new QLineEdit(panel);
    QLineEdit* other = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    panel->hide();
    FocusIfVisible(edit);
    EXPECT_FALSE(edit->hasFocus());
    panel->show();
    FocusIfVisible(edit);
    EXPECT_TRUE(edit->hasFocus());
}

TEST(ControlRoutines, SelectingComboItemsByText)
{
    QComboBox combo;
    combo.addItems({"Unu", "Doi", "Trei"});
    QSignalSpy changes(&combo, &QComboBox::activated);
    SelectComboItemByText(combo, "Trei");
    EXPECT_EQ(combo.currentIndex(), 2);
    SelectComboItemByText(combo, "Patru");
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(changes.count(), 2);

    EXPECT_FALSE(SelectComboItemOrHint(combo, "Patru", -1));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.toolTip(), "Patru");
    EXPECT_TRUE(SelectComboItemOrHint(combo, "Doi", -1));
    EXPECT_EQ(combo.toolTip(), "");
    EXPECT_TRUE(SelectComboItemOrHint(combo, "Patru", 1));
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace vitralo

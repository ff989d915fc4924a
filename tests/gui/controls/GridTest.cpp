#include "platform/dataset/DataSetModel.h"
#include "shared/controls/grid/ControlRoutines.h"
#include "shared/controls/grid/DBGrid.h"
#include "support/DataSetTestSupport.h"
#include "support/ImageDifference.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The same columns over two rows and over none, shown alike, 260 pixels
// wide, the titles' right end covered as by the filter row's button; the
// cursor of the grid with rows in its first cell.
struct TGridsWithAndWithoutRows {
    void Show(int covered, const std::function<int(int column)>& width)
    {
        for (auto [grid, table] : {std::pair(&WithRows, Rows.get()), std::pair(&Empty, None.get())}) {
            grid->SetDataSet(table);
            grid->resize(260, 120);
            for (int c = 0; c < grid->ColumnCount(); ++c)
                grid->setColumnWidth(c, width(c));
            grid->SetCoveredRight(covered);
            grid->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
        }
        WithRows.setCurrentIndex(WithRows.model()->index(0, 0));
    }

    std::unique_ptr<TMemDataSet> Rows = testing::MakeTable({"A|a|1|1|", "B|b|2|2|"});
    std::unique_ptr<TMemDataSet> None = testing::MakeTable({});
    TKVDBGrid WithRows;
    TKVDBGrid Empty;
};

// Without rows, where there is no cursor to move, the keys scroll the
// columns all the same: Right brings the next column beyond the right edge
// into view, a column at a time up to the last, Left the next one beyond
// the left edge back to the first, and Home and End go where they go in a
// grid with rows. Also with the right end of the titles under the filter
// row's button, from under which the last column comes out.
TEST(KVDBGrid, WithoutRowsTheKeysScrollTheColumns)
{
    for (const int covered : {0, 30}) {
        SCOPED_TRACE("covered " + std::to_string(covered));
        TGridsWithAndWithoutRows grids;
        ASSERT_NO_FATAL_FAILURE(grids.Show(covered, [](int) { return 100; }));
        TKVDBGrid& withRows = grids.WithRows;
        TKVDBGrid& empty = grids.Empty;
        ASSERT_EQ(empty.model()->rowCount(), 0);
        const auto scrolled = [](const TKVDBGrid& grid) { return grid.horizontalScrollBar()->value(); };
        const auto press = [&](Qt::Key key) {
            QTest::keyClick(&withRows, key);
            QTest::keyClick(&empty, key);
        };
        const QHeaderView& header = *empty.horizontalHeader();
        const int clearWidth = empty.viewport()->width() - covered;
        std::vector<int> steps = {scrolled(empty)};
        for (int i = 0; i < empty.ColumnCount(); ++i) {
            QTest::keyClick(&empty, Qt::Key_Right);
            if (scrolled(empty) == steps.back())
                break;
            steps.push_back(scrolled(empty));
            // The column that came in ends at the right edge, clear of what covers it.
            int shownEnd = 0;
            for (int c = 0; c < empty.ColumnCount(); ++c)
                if (header.sectionViewportPosition(c) + header.sectionSize(c) <= clearWidth)
                    shownEnd = std::max(shownEnd, header.sectionViewportPosition(c) + header.sectionSize(c));
            EXPECT_EQ(shownEnd, clearWidth) << "after Right " << i + 1;
        }
        EXPECT_GE(steps.size(), 3U) << "Right scrolls a column at a time";
        press(Qt::Key_End);
        EXPECT_EQ(scrolled(empty), scrolled(withRows)) << "End";
        EXPECT_EQ(steps.back(), scrolled(empty)) << "Right goes as far as End";
        const int last = header.logicalIndex(header.count() - 1);
        EXPECT_EQ(header.sectionViewportPosition(last) + header.sectionSize(last), clearWidth)
            << "the last column clear of what covers the titles' end";
        for (int i = 0; i < empty.ColumnCount() && scrolled(empty) > 0; ++i)
            QTest::keyClick(&empty, Qt::Key_Left);
        EXPECT_EQ(scrolled(empty), 0) << "Left goes back to the first column";
        press(Qt::Key_End);
        press(Qt::Key_Home);
        EXPECT_EQ(scrolled(empty), scrolled(withRows)) << "Home";
        EXPECT_EQ(scrolled(empty), 0);
    }
}

// Without rows, Right passes a column wider than the view as the cursor of a
// grid with rows does: each Right scrolls as far as a Right moving the
// cursor there, up to the last column, with or without the titles' end
// covered.
TEST(KVDBGrid, WithoutRowsRightPassesAColumnWiderThanTheView)
{
    for (const int covered : {0, 30}) {
        SCOPED_TRACE("covered " + std::to_string(covered));
        TGridsWithAndWithoutRows grids;
        ASSERT_NO_FATAL_FAILURE(grids.Show(covered, [](int column) { return column == 1 ? 400 : 100; }));
        TKVDBGrid& withRows = grids.WithRows;
        TKVDBGrid& empty = grids.Empty;
        std::vector<int> cursor;
        std::vector<int> scrolled;
        for (int i = 1; i < withRows.ColumnCount(); ++i) {
            QTest::keyClick(&withRows, Qt::Key_Right);
            QTest::keyClick(&empty, Qt::Key_Right);
            cursor.push_back(withRows.horizontalScrollBar()->value());
            scrolled.push_back(empty.horizontalScrollBar()->value());
        }
        EXPECT_EQ(scrolled, cursor);
        EXPECT_EQ(scrolled.back(), empty.horizontalScrollBar()->maximum()) << "the last column reached";
    }
}

// Read anew, by a filter set or cancelled, a grid scrolled sideways away
// from its current cell keeps its columns where they were (a filter box
// above them may have the keyboard); the cursor follows the record.
TEST(DBGrid, ReadAnewTheColumnsStayWhereTheyWereScrolled)
{
    auto table = testing::MakeTable({"A|a|1|1|", "B|b|2|2|", "C|c|3|3|"});
    TDBGrid grid;
    grid.SetDataSet(table.get());
    grid.resize(260, 120);
    for (int c = 0; c < grid.ColumnCount(); ++c)
        grid.setColumnWidth(c, 100);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QScrollBar& sideways = *grid.horizontalScrollBar();
    sideways.setValue(sideways.maximum());
    const int scrolled = sideways.value();
    ASSERT_GT(scrolled, 0);
    for (const bool filtered : {true, false}) {
        SCOPED_TRACE(filtered ? "filter set" : "filter cancelled");
        table->SetFilter("Nr >= 2");
        table->SetFiltered(filtered);
        QApplication::processEvents();
        EXPECT_EQ(sideways.value(), scrolled);
        EXPECT_EQ(grid.horizontalHeader()->offset(), scrolled) << "the titles with the cells";
        ASSERT_TRUE(grid.currentIndex().isValid());
        EXPECT_EQ(grid.currentIndex().column(), 0);
        EXPECT_EQ(grid.model()->data(grid.currentIndex()).toString(), table->FieldByName("Cod").AsString());
    }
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

// The rows marked in a multi-select grid, as the grid keeps them and as the view paints them.
struct MarkedRows {
    std::vector<int> kept;
    std::vector<int> painted;
};

MarkedRows Marked(const TDBGrid& grid)
{
    MarkedRows marked;
    for (const qint64 bookmark : grid.SelectedRows())
        marked.kept.push_back(grid.DataModel()->BookmarkRow(bookmark));
    for (const QModelIndex& row : grid.selectionModel()->selectedRows())
        marked.painted.push_back(row.row());
    std::sort(marked.painted.begin(), marked.painted.end());
    return marked;
}

// One thing a user (or the window) does to a multi-select grid.
struct Step {
    enum Kind { Key, Click, ClickMovedAPixel, ClearMarks } kind;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key = Qt::Key_unknown;
    int row = -1; // the row clicked; the row count: below the last row
};

Step Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { return {Step::Key, modifiers, key}; }
Step Click(int row, Qt::KeyboardModifiers modifiers) { return {Step::Click, modifiers, Qt::Key_unknown, row}; }
// A click whose mouse moves a pixel between the press and the release, as a hand does.
Step ClickMovedAPixel(int row, Qt::KeyboardModifiers modifiers)
{
    return {Step::ClickMovedAPixel, modifiers, Qt::Key_unknown, row};
}
Step ClearMarks() { return {Step::ClearMarks, {}}; }

// Shift with the arrows marks from the row where the marking began, also when
// the records are walked with the views asleep between the keys (as a window
// reading the marked records does after each move, as a user types).
TEST(DBGrid, ShiftArrowsMarkFromWhereTheMarkingBeganAcrossRefreshes)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::Key down = Qt::Key_Down;
    const Qt::Key up = Qt::Key_Up;
    const int belowTheLastRow = 5;
    const struct {
        const char* what;
        int start;
        std::vector<Step> steps;
        std::vector<int> marked;
    } cases[] = {
        {"down twice", 0, {Press(down, shift), Press(down, shift)}, {0, 1, 2}},
        {"up twice", 3, {Press(up, shift), Press(up, shift)}, {1, 2, 3}},
        {"back unmarks the row left", 0, {Press(down, shift), Press(down, shift), Press(up, shift)}, {0, 1}},
        {"back past the start", 2, {Press(down, shift), Press(up, shift), Press(up, shift)}, {1, 2}},
        {"an arrow without Shift starts afresh", 0, {Press(down, shift), Press(down)}, {2}},
        {"after a plain arrow the marking begins there", 0, {Press(down, shift), Press(down), Press(down, shift)},
            {2, 3}},
        {"rows marked with Ctrl stay", 0, {Click(4, ctrl), Press(up, shift), Press(up, shift), Press(down, shift)},
            {0, 3, 4}},
        {"Shift+click, then Shift+Up", 1, {Click(3, shift), Press(up, shift)}, {1, 2}},
        {"cleared marks start afresh from the current row", 0,
            {Press(down), Press(down, shift), Press(down, shift), ClearMarks(), Press(down, shift)}, {3, 4}},
        {"a Shift+click moved a pixel keeps the rows marked with Ctrl", 0, {Click(2, ctrl), ClickMovedAPixel(4, shift)},
            {0, 2, 3, 4}},
        {"a Shift+click below the last row changes nothing", 1,
            {Press(down, shift), Press(down, shift), Click(belowTheLastRow, shift)}, {1, 2, 3}},
        {"a Shift+click below the last row keeps the start", 1,
            {Press(down, shift), Press(down, shift), Click(belowTheLastRow, shift), Press(up, shift)}, {1, 2}},
        {"a plain click below the last row clears the marks and starts afresh", 1,
            {Press(down, shift), Press(down, shift), Click(belowTheLastRow, {}), Press(up, shift)}, {2, 3}},
    };
    for (const bool refresh : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (refresh ? ", records walked between the keys" : ""));
            auto table = testing::MakeTable({"A|a|1||", "B|b|2||", "C|c|3||", "D|d|4||", "E|e|5||"});
            TDBGrid grid;
            grid.SetMultiSelect(true);
            grid.SetDataSet(table.get());
            grid.resize(400, 300);
            grid.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
            auto cell = [&grid](int row) {
                const int last = grid.model()->rowCount() - 1;
                const QPoint centre = grid.visualRect(grid.model()->index(std::min(row, last), 0)).center();
                return row > last ? centre + QPoint(0, 2 * grid.rowHeight(last)) : centre;
            };
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(c.start));
            for (const Step& step : c.steps) {
                if (refresh) {
                    const TBookmark here = table->GetBookmark();
                    table->DisableControls();
                    table->First();
                    table->GotoBookmark(here);
                    table->EnableControls();
                }
                switch (step.kind) {
                case Step::Key:
                    QTest::keyClick(&grid, step.key, step.modifiers);
                    break;
                case Step::Click:
                    QTest::mouseClick(grid.viewport(), Qt::LeftButton, step.modifiers, cell(step.row));
                    break;
                case Step::ClickMovedAPixel: {
                    const QPoint moved = cell(step.row) + QPoint(0, 1);
                    QTest::mousePress(grid.viewport(), Qt::LeftButton, step.modifiers, cell(step.row));
                    QTest::mouseEvent(QTest::MouseMove, grid.viewport(), Qt::NoButton, step.modifiers, moved);
                    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, step.modifiers, moved);
                    break;
                }
                case Step::ClearMarks:
                    grid.ClearSelectedRows();
                    break;
                }
            }
            const MarkedRows marked = Marked(grid);
            EXPECT_EQ(marked.kept, c.marked);
            EXPECT_EQ(marked.painted, c.marked);
        }
    }
}

// A grid above a line edit that takes the keyboard from it, both in `style`
// (null: the application's).
class GridBesideAnEdit {
public:
    explicit GridBesideAnEdit(QStyle* style)
    {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Grid);
        layout->addWidget(Other);
        if (style) {
            Grid->setStyle(style);
            Other->setStyle(style);
        }
    }
    // Shows the window as the active one; false when it does not become so.
    bool Show()
    {
        Window.resize(400, 300);
        Window.show();
        QApplication::setActiveWindow(&Window);
        return QTest::qWaitForWindowActive(&Window);
    }

    QWidget Window;
    TDBGrid* Grid = new TDBGrid(&Window);
    QLineEdit* Other = new QLineEdit(&Window);
};

// The grid with the keyboard shows where it is: a focus frame on its current
// cell, all round it, that stands out from a marked cell as from a plain one;
// the same grid without the keyboard paints nothing else differently. Both for a grid of marked rows and for a grid
// whose current row is its selection, in the default and the Windows style.
TEST(DBGrid, FocusFrameOnTheCurrentCellOnlyWhileTheGridHasTheKeyboard)
{
    for (const QString& styleName : {QString(), QStringLiteral("Windows")}) {
        for (const bool multiSelect : {false, true}) {
            SCOPED_TRACE((styleName.isEmpty() ? "default style" : styleName.toStdString()) +
                (multiSelect ? ", marked rows" : ", one selected row"));
            // Made before the window, which does not own it and must go first.
            std::unique_ptr<QStyle> style(styleName.isEmpty() ? nullptr : QStyleFactory::create(styleName));
            ASSERT_EQ(style == nullptr, styleName.isEmpty());
            auto table = testing::MakeTable({"A|a|1||", "B|b|2||", "C|c|3||"});
            GridBesideAnEdit window(style.get());
            TDBGrid* grid = window.Grid;
            QLineEdit* other = window.Other;
            grid->SetMultiSelect(multiSelect);
            grid->SetDataSet(table.get());
            ASSERT_TRUE(window.Show());
            const QModelIndex current = grid->model()->index(1, 1);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(current).center());
            ASSERT_EQ(grid->currentIndex(), current);

            grid->setFocus();
            ASSERT_TRUE(grid->hasFocus());
            const QImage focused = grid->viewport()->grab().toImage();
            other->setFocus();
            ASSERT_FALSE(grid->hasFocus());
            const QImage unfocused = grid->viewport()->grab().toImage();

            const QRect cell = grid->visualRect(current);
            const testing::ImageDifference differs = testing::Difference(focused, unfocused);
            const QRect frame = differs.where;
            ASSERT_FALSE(frame.isEmpty()) << "no focus frame";
            EXPECT_GE(differs.contrast, testing::VisibleContrast) << "a frame that can be seen on the cell";
            EXPECT_TRUE(cell.contains(frame)) << "the frame is drawn on the current cell only";
            EXPECT_GE(frame.width(), cell.width() - 4) << "all round the cell";
            EXPECT_GE(frame.height(), cell.height() - 4) << "all round the cell";
        }
    }
}

// A grid with the keyboard and no rows shows it all the same: a frame on the
// first row's place, across the grid, that stands out from the empty grid;
// without the keyboard the grid paints nothing of it. Empty, and with every
// row filtered away, in the default and the Windows style.
TEST(DBGrid, WithoutRowsTheGridShowsItHasTheKeyboard)
{
    for (const QString& styleName : {QString(), QStringLiteral("Windows")}) {
        for (const bool filteredAway : {false, true}) {
            SCOPED_TRACE((styleName.isEmpty() ? "default style" : styleName.toStdString()) +
                (filteredAway ? ", every row filtered away" : ", no rows"));
            std::unique_ptr<QStyle> style(styleName.isEmpty() ? nullptr : QStyleFactory::create(styleName));
            ASSERT_EQ(style == nullptr, styleName.isEmpty());
            auto table = testing::MakeTable(filteredAway ? QStringList {"A|a|1||", "B|b|2||"} : QStringList {});
            if (filteredAway) {
                table->SetFilter("1=0");
                table->SetFiltered(true);
            }
            GridBesideAnEdit window(style.get());
            TDBGrid* grid = window.Grid;
            grid->SetDataSet(table.get());
            ASSERT_TRUE(window.Show());
            ASSERT_EQ(grid->model()->rowCount(), 0);

            const bool pictured = !style && !filteredAway;
            grid->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(grid->hasFocus());
            const QImage focused = grid->viewport()->grab().toImage();
            if (pictured)
                testing::SaveScreenshot(window.Window.grab().toImage(), QStringLiteral("grid-empty-with-keyboard"));
            window.Other->setFocus(Qt::TabFocusReason);
            const QImage unfocused = grid->viewport()->grab().toImage();
            if (pictured)
                testing::SaveScreenshot(window.Window.grab().toImage(), QStringLiteral("grid-empty-without-keyboard"));

            const testing::ImageDifference differs = testing::Difference(focused, unfocused);
            const QRect frame = differs.where;
            ASSERT_FALSE(frame.isEmpty()) << "nothing shows the keyboard";
            EXPECT_GE(differs.contrast, testing::VisibleContrast) << "a frame that can be seen";
            const int rowHeight = grid->verticalHeader()->defaultSectionSize();
            EXPECT_LE(frame.top(), 1) << "on the first row's place";
            EXPECT_GE(frame.height(), rowHeight - 2) << "all round the first row's place";
            EXPECT_LE(frame.height(), rowHeight) << "on the first row's place";
            EXPECT_GE(frame.width(), grid->viewport()->width() - 4) << "across the grid";
        }
    }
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

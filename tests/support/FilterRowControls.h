#pragma once

#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vitralo::testing {

inline bool IsFilterEditor(const QWidget& w)
{
    return w.objectName().startsWith("edtCond") || w.objectName().startsWith("tipCond");
}

// Where an editor of the filter row stands, in the row's coordinates.
inline QRect FilterRowPlace(const TDBGridFilter& grid, const QWidget& editor)
{
    return {editor.mapTo(grid.PanelFiltru(), QPoint(0, 0)), editor.size()};
}

// The part of an editor the row shows: what lies beyond the room between the
// row's buttons is cut off. Empty for an editor scrolled out of sight.
inline QRect PartInSight(const TDBGridFilter& grid, const QWidget& editor)
{
    const QWidget& room = *editor.parentWidget();
    return FilterRowPlace(grid, editor).intersected(QRect(room.mapTo(grid.PanelFiltru(), QPoint(0, 0)), room.size()));
}

// The shown filter editors of a grid, in sight or scrolled out of it (Tab
// reaches them all), as a person reads them: column by column from the
// left, the upper one above the lower one.
inline std::vector<QWidget*> ShownFilterEditors(const TDBGridFilter& grid)
{
    std::vector<QWidget*> editors;
    for (QWidget* w : grid.PanelFiltru()->findChildren<QWidget*>())
        if (w->isVisible() && IsFilterEditor(*w))
            editors.push_back(w);
    std::sort(editors.begin(), editors.end(), [&grid](const QWidget* a, const QWidget* b) {
        const QPoint pa = FilterRowPlace(grid, *a).topLeft();
        const QPoint pb = FilterRowPlace(grid, *b).topLeft();
        return std::pair(pa.x(), pa.y()) < std::pair(pb.x(), pb.y());
    });
    return editors;
}

// The row's own controls that editors must keep clear of: "-", "Filtreaza"
// and the record-limit warning, those that show.
inline std::vector<const QWidget*> FilterRowButtons(const TDBGridFilter& grid)
{
    const QWidget* menu = grid.PanelFiltru()->findChild<QWidget*>("ButtonMenu");
    std::vector<const QWidget*> buttons;
    for (const QWidget* button : std::vector<const QWidget*> {menu, grid.ButtonFiltreaza(), grid.ArticoleMaxPanel()})
        if (button && button->isVisible())
            buttons.push_back(button);
    return buttons;
}

// No shown editor or condition button of the filter row is drawn under the
// row's menu button "-", "Filtreaza" or the record-limit warning; gives how
// many show at least in part.
inline int ExpectShownEditorsClearOfTheRowButtons(const TDBGridFilter& grid)
{
    int shown = 0;
    for (const QWidget* editor : ShownFilterEditors(grid)) {
        const QRect sight = PartInSight(grid, *editor);
        if (sight.isEmpty())
            continue;
        ++shown;
        for (const QWidget* button : FilterRowButtons(grid))
            EXPECT_FALSE(sight.intersects(button->geometry()))
                << editor->objectName().toStdString() << " is drawn under " << button->objectName().toStdString();
    }
    return shown;
}

// A place as a failure prints it: where it begins, and its size.
inline std::string PlaceText(const QRect& place)
{
    return "(" + std::to_string(place.x()) + ", " + std::to_string(place.y()) + ") " + std::to_string(place.width()) +
        "x" + std::to_string(place.height());
}

// An editor with the keyboard lies wholly in sight, clear of the row's
// buttons, as wide as its column makes it (the condition button its
// column's width, a box 2 pixels less), so that what is typed can be read.
inline void ExpectWhollyInSight(const TDBGridFilter& grid, const QWidget& editor)
{
    const std::string name = editor.objectName().toStdString();
    const QRect place = FilterRowPlace(grid, editor);
    EXPECT_TRUE(editor.isVisible()) << name;
    EXPECT_EQ(PlaceText(PartInSight(grid, editor)), PlaceText(place)) << name << " is not wholly in sight";
    for (const QWidget* button : FilterRowButtons(grid))
        EXPECT_FALSE(place.intersects(button->geometry()))
            << name << " lies under " << button->objectName().toStdString();
    const int column = editor.property("column").toInt();
    const int inset = qobject_cast<const QToolButton*>(&editor) ? 0 : 2;
    EXPECT_EQ(editor.width(), grid.DBGrid()->columnWidth(column) - inset) << name << " is cut short";
}

// The keyboard on the row's menu button "-".
inline void StartOnTheMenuButton(TDBGridFilter& grid)
{
    QWidget* menu = grid.PanelFiltru()->findChild<QWidget*>("ButtonMenu");
    menu->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->hasFocus(); }));
}

// Tab from the row's menu button "-" to the grid, as a person walks the row:
// every editor that has the keyboard lies wholly in sight, at its column's
// width, clear of the row's buttons. Gives the editors passed.
inline std::vector<QWidget*> WalkTheFilterRow(TDBGridFilter& grid)
{
    StartOnTheMenuButton(grid);
    std::vector<QWidget*> passed;
    for (int tabs = 0; tabs < 80 && QApplication::focusWidget() != grid.DBGrid(); ++tabs) {
        TypeKey(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now && IsFilterEditor(*now)) {
            passed.push_back(now);
            ExpectWhollyInSight(grid, *now);
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), grid.DBGrid()) << "Tab reaches the grid";
    // The boxes scrolled the grid; reached, it shows the cell its keys go to.
    const QTableView& list = *grid.DBGrid();
    if (list.currentIndex().isValid()) {
        EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())))
            << "the grid's current cell in view";
    }
    return passed;
}

// Tab from "-" until the editor has the keyboard; false when Tab reaches the grid first.
inline bool TabTo(TDBGridFilter& grid, const QWidget* editor)
{
    StartOnTheMenuButton(grid);
    for (int tabs = 0; tabs < 80 && QApplication::focusWidget() != grid.DBGrid(); ++tabs)
        if (TypeKey(Qt::Key_Tab) == editor->objectName().toStdString())
            return true;
    return false;
}

inline void TypeText(const QString& text)
{
    for (const QChar c : text) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::qWait(20);
    }
}

} // namespace vitralo::testing

#pragma once

#include "shared/controls/grid/DBGridFilter.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vitralo::testing {

// The shown filter editors of a grid as a person reads them: column by
// column from the left, the upper one above the lower one.
inline std::vector<QWidget*> ShownFilterEditors(const TDBGridFilter& grid)
{
    std::vector<QWidget*> editors;
    for (QWidget* w : grid.PanelFiltru()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (w->objectName().startsWith("edtCond") || w->objectName().startsWith("tipCond")))
            editors.push_back(w);
    std::sort(editors.begin(), editors.end(),
        [](const QWidget* a, const QWidget* b) { return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y()); });
    return editors;
}

// Every shown editor and condition button of the filter row lies clear of
// the row's menu button "-" and of "Filtreaza", whole, so that what is typed
// into it can be seen; gives how many are shown.
inline int ExpectShownEditorsClearOfTheRowButtons(const TDBGridFilter& grid)
{
    const QWidget* menu = grid.PanelFiltru()->findChild<QWidget*>("ButtonMenu");
    const QWidget* filter = grid.ButtonFiltreaza();
    int shown = 0;
    for (const QWidget* editor : ShownFilterEditors(grid)) {
        ++shown;
        for (const QWidget* button : {menu, filter})
            if (button && button->isVisible())
                EXPECT_FALSE(editor->geometry().intersects(button->geometry()))
                    << editor->objectName().toStdString() << " lies under " << button->objectName().toStdString();
        EXPECT_GE(editor->width(), 12) << editor->objectName().toStdString() << " shows too little";
    }
    return shown;
}

} // namespace vitralo::testing

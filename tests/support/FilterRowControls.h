#pragma once

#include "shared/controls/grid/DBGridFilter.h"

#include <QWidget>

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

} // namespace vitralo::testing

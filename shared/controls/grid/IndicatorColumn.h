#pragma once

class QTableView;

namespace vitralo {

// Gives the grid its indicator column: a narrow fixed column left of the
// cells, blank but for a small arrow on the current row. Besides showing
// the current row, it keeps the first column's title clear of what stands
// at the grid's left edge above it (the filter row's menu button).
void ShowIndicatorColumn(QTableView& grid);

// The indicator column's width, its line included.
constexpr int IndicatorColumnWidth = 12;

} // namespace vitralo

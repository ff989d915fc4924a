#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vitralo {

class IUserPrompt;
class TDataSet;
class TDataSetModel;
class TField;

// The data grid of the forms: a table view over a dataset, one record per
// row, every cell painted on one line. Columns are the dataset's visible
// fields; their order, widths and hiding are the header's and survive the
// model's resets (filters, sorting, reopening with the same fields), as do
// the current record and column.
//
// The grid and the dataset's cursor move together: moving in the grid makes
// the record current (with the dataset's scroll events), and moving the
// dataset moves the grid. Editable grids edit a row at a time: typing puts
// the record in edit state, and it is posted through PostRoutine when the
// user leaves the row or presses Enter in the last column; Esc cancels;
// Insert inserts, and Down on the last row appends. A post that fails keeps
// the row and its typed values and shows the message through the prompt.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    // Binds the grid to a dataset (nullptr unbinds). The dataset outlives the binding.
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return FDataSet; }
    TDataSetModel* DataModel() const { return FModel.get(); }

    // Columns by their model (logical) index.
    int ColumnCount() const;
    TField* ColumnField(int column) const;
    QString ColumnFieldName(int column) const; // empty without a field
    int ColumnByFieldName(const QString& fieldName) const; // ignoring case; -1 when none
    // Columns in display order, left to right (hidden ones included).
    std::vector<int> DisplayOrder() const;
    // Puts the columns into this display order; columns not listed follow in field order.
    void SetDisplayOrder(const std::vector<int>& columns);
    // Shows every column in field order (widths untouched).
    void ResetColumnOrder();

    // The grid area of a column's title, in grid coordinates; empty when the
    // column is hidden or scrolled out of view.
    QRect TitleRect(int column) const;
    // Scrolls sideways so that a span of the view, from `left` to `right`,
    // lies between 0 and `width` (both in one frame, such as viewport x);
    // its left end when it is wider.
    void ScrollSpanInto(int left, int right, int width);
    // The current cell is scrolled into the clear width too.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return FReadOnly; }

    // How the grid posts a row; the default is the program's posting routine
    // (key violations of every engine as "Key violation.").
    std::function<void(TDataSet&)> PostRoutine;
    // Where a failed post is told; nullptr: the process-wide prompt.
    IUserPrompt* Prompt = nullptr;
    // Posts the pending row (as leaving it would); false, with the message shown, on a failure.
    bool PostRow();
    // Cancels the pending row.
    void CancelRow();
    // Inserts (before the current row) or appends a record after posting the
    // pending row; the cursor then stands where typing the new row starts.
    void InsertRow(bool append);

    // The fields shown first, in this order, while no layout of the grid's own is stored.
    QStringList DefaultColumnOrder;
    // The field where a user starts typing a new row; empty: the first shown column.
    QString FirstTypedField;
    // Enter in this column stores a row being typed, as in the last column:
    // the last of the columns a new row is typed in (empty: the last column only).
    QString LastTypedField;
    // Puts the cursor on the current row's first typed column and gives the grid the keyboard focus.
    void BeginTyping();
    // Hands the text of the cell being typed to its record and closes the
    // cell's editor now, for a form acting on Enter at once (the editor itself
    // does so for Enter only from the event loop).
    void CommitTypedCell();

    // Several rows may be selected (Ctrl and Shift with the mouse and the
    // keys). The selection is kept as bookmarks: it follows its records
    // through sorting, filtering and refreshing, and a record the filter hides
    // is selected again when it shows again.
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool multiSelect);
    // The selected records that are shown, in the grid's order.
    std::vector<qint64> SelectedRows() const;
    bool IsRowSelected(qint64 bookmark) const { return FSelected.count(bookmark) > 0; }
    void SetRowSelected(qint64 bookmark, bool selected);
    void ClearSelectedRows();
    // Whether the selected rows stay marked while another control has the focus.
    bool AlwaysShowSelection = true;

    // The narrowest a column is laid out while no layout is stored, for what
    // sits over it (a filter row's editors); unset or 0: no bound.
    std::function<int(int column)> MinimumContentWidth;

    // Painted after each cell's text (the forms' own painting).
    std::function<void(QPainter&, const QRect&, int column, int row)> OnDrawColumnCell;

    // Forces the columns to lay out again.
    void RefreshChangingWidth();

protected:
    virtual void DataLinkActivated() { }
    // The width of the view, from its left, that nothing stands over.
    virtual int ClearViewWidth() const;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;

private:
    void SaveHeaderState();
    void RestoreHeaderState();
    // Puts the grid's current cell on the dataset's current record, in `column` (-1: the current column).
    void FollowDataSet(int column = -1);
    void ShowPostError();
    // Where Ctrl+Tab goes: the window's next control that is neither the grid
    // nor part of its filter grid; Ctrl+Shift+Tab: the control before the grid.
    QWidget* ControlOutsideGrid(bool next) const;
    // The window's next (or previous) control outside `area`; on a tab page, one of the page's.
    QWidget* ControlOutside(const QWidget& area, bool next) const;
    // The current cell is the last one Tab walks (the first, for Shift+Tab), or there is none.
    bool OnEndCell(bool last) const;
    bool OnLastColumn() const;
    // Enter here stores the row being typed: the last column, or the last typed one.
    bool EndsTyping() const;
    bool Editable() const;
    // Marks the rows of the selected bookmarks in the view.
    void ShowSelectedRows();
    // Without rows (no cursor to move), Left, Right, Home and End scroll the
    // columns as they do with rows; false for any other key.
    bool ScrollEmptyGrid(const QKeyEvent& event);
    // Shift with a key, a click or a drag: the rows from the anchor to
    // `current` are marked, besides those marked before Shift was pressed.
    void MarkFromAnchor(int current);
    // A marking with Shift begins afresh at `at`; invalid: at the row current when Shift is pressed.
    void RestartMarking(const QModelIndex& at) const;

    TDataSet* FDataSet = nullptr;
    std::unique_ptr<TDataSetModel> FModel;
    QByteArray FHeaderState;
    int FSavedColumnCount = -1;
    int FSavedColumn = -1;
    bool FReadOnly = true;
    bool FFollowing = false; // the grid is being moved to the dataset's record
    bool FMultiSelect = false;
    std::set<qint64> FSelected; // bookmarks of the selected records
    int FRowsChanging = 0; // the view's selection follows rows the model is moving
    // Where a marking with Shift began and what was marked before it, as
    // bookmarks: the view's own anchor is lost whenever the model resets (a
    // window walking the marked records between two keys). Set as the view
    // asks what a key or a click does, hence mutable.
    mutable qint64 FAnchor = -1;
    mutable std::optional<std::set<qint64>> FMarkedBeforeShift;
};

// The grid inside the filter grid: it tells its owner when the filter
// editors must be placed anew (a column moved or resized, another column
// became the leftmost) and after each column title was drawn.
class TKVDBGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TKVDBGrid(QWidget* parent = nullptr);
    ~TKVDBGrid() override;

    std::function<void()> OnResetFilterPositions;
    std::function<void(QPainter&, const QRect& titleRect, int column)> OnKVDrawTitleCell;
    std::function<void(int column, int fromVisual, int toVisual)> OnColumnMoved;

    // While set, width changes raise nothing (restoring a layout).
    bool Loading = false;

    // Checks the leftmost shown column and raises the reset event when it changed.
    void CheckFirstColumn();

    // How far the filter row's buttons reach over the right end of the
    // titles: the columns scroll far enough to come out from under them.
    void SetCoveredRight(int pixels);

protected:
    int ClearViewWidth() const override;
    void updateGeometries() override;

private:
    friend class TKVTitleHeader;
    void TitleDrawn(QPainter& painter, const QRect& rect, int column);
    void RaiseReset();

    QString FFirstColumnFieldName;
    int FCoveredRight = 0;
};

} // namespace vitralo

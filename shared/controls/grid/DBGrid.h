#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>

namespace vitralo {

class TDataSet;
class TDataSetModel;
class TField;

// The data grid of the forms: a table view over a dataset, one record per
// row, every cell painted on one line. Columns are the dataset's visible
// fields; their order, widths and hiding are the header's and survive the
// model's resets (filters, sorting, reopening with the same fields).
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

    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return FReadOnly; }
    // Whether the selected rows stay marked while another control has the focus.
    bool AlwaysShowSelection = true;

    // Painted after each cell's text (the forms' own painting).
    std::function<void(QPainter&, const QRect&, int column, int row)> OnDrawColumnCell;

    // Forces the columns to lay out again.
    void RefreshChangingWidth();

protected:
    virtual void DataLinkActivated() { }

private:
    void SaveHeaderState();
    void RestoreHeaderState();

    TDataSet* FDataSet = nullptr;
    std::unique_ptr<TDataSetModel> FModel;
    QByteArray FHeaderState;
    int FSavedColumnCount = -1;
    bool FReadOnly = true;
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

private:
    friend class TKVTitleHeader;
    void TitleDrawn(QPainter& painter, const QRect& rect, int column);
    void RaiseReset();

    QString FFirstColumnFieldName;
};

} // namespace vitralo

#pragma once

#include "platform/dataset/DataSet.h"

#include <QAbstractTableModel>

#include <functional>

namespace vitralo {

// A table model over any dataset: one row per visible record, plus the
// record being inserted at its place; one column per visible field, headers
// from the display labels.
//
// Editing is buffered per row, as in the forms' grids: a cell edit puts the
// record in edit state and sets the field; nothing is posted until the view
// leaves the row (MoveToRow), asks for it (PostRow) or gives up (CancelRow).
// A failed post keeps the record in its state with the typed values and its
// message in LastError. Posts, inserts, cancels and deletes change only the
// rows they touch; a full reset is kept for opening, filtering, sorting and
// refreshing. The dataset must outlive the model.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSet& dataSet, QObject* parent = nullptr);
    ~TDataSetModel() override;

    TDataSet& DataSet() const { return *FDataSet; }
    // The field shown in `column`; nullptr when none.
    TField* ColumnField(int column) const;
    // How edits are posted; the default calls Post (the application sets the one posting routine).
    std::function<void(TDataSet&)> PostRoutine;
    const QString& LastError() const { return FLastError; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

    // The row of the dataset's current record (the inserted one while
    // inserting); -1 when there is none.
    int CurrentRow() const;
    // The row of the record being edited or inserted; -1 in browse state.
    int EditingRow() const;
    // The bookmark of the record at `row`; NoBookmark for the inserted record or outside.
    TBookmark RowBookmark(int row) const;
    // The row of the record with that bookmark; -1 when it is not shown.
    int BookmarkRow(TBookmark bookmark) const;
    // Makes the record of `row` current, posting a pending edit of another
    // row first; false (the cursor stays) when that post fails.
    bool MoveToRow(int row);
    // Posts a pending edit or insert through PostRoutine (cancels it when
    // nothing was typed); false on a failure.
    bool PostRow();
    // Cancels a pending edit or insert.
    void CancelRow();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A closed cell editor changes nothing more: the row posts when it is left.
    bool submit() override { return true; }

signals:
    // The dataset's current record moved to another row (or the rows changed under it).
    void CurrentRowChanged(int row);

private:
    void OnDataEvent(TDataEvent event);
    void RebuildColumns();
    void Reset();
    void RowsChanged(int first, int last);
    void ApplyRowMove();
    void FollowState();
    // The dataset's visible row shown at model `row`; -1 for the inserted record.
    int DataSetRow(int row) const;
    int ExpectedRowCount() const;

    TDataSet* FDataSet;
    int FObserverId = 0;
    std::vector<int> FColumns; // field index per column
    QString FLastError;
    bool FReadOnly = false;
    int FRows = 0; // rows the views were told of
    int FInsertRow = -1; // model row of the record being inserted
    int FEditRow = -1; // model row of the record in edit state
};

} // namespace vitralo

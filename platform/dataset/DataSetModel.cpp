/*
 * Presents the visible records and visible fields of a dataset as a Qt table, with one extra row
 * while a record is being inserted. The model keeps its own row count, insert row and edit row,
 * which are what it last told the views, and brings them in line when the dataset reports an
 * event. Cell values are not kept: each read converts the table row to a dataset row and asks the
 * dataset. A cell edit first makes its row current, posting a pending edit elsewhere, and then
 * writes through the field.
 */
#include "platform/dataset/DataSetModel.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FieldDisplayText.h"

#include <algorithm>

namespace vitralo {

TDataSetModel::TDataSetModel(TDataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), FDataSet(&dataSet)
{
    RebuildColumns();
    FRows = ExpectedRowCount();
    FInsertRow = FDataSet->InsertRow();
    FEditRow = FDataSet->State() == dsEdit ? FDataSet->CurrentRow() : -1;
    FObserverId = FDataSet->AddDataObserver([this](TDataEvent event) { OnDataEvent(event); });
}

// The dataset must outlive the model, because the observer is removed through it here.
TDataSetModel::~TDataSetModel() { FDataSet->RemoveDataObserver(FObserverId); }

void TDataSetModel::RebuildColumns()
{
    // Holds field indexes, so a hidden field makes column numbers and field indexes differ: with
    // field 1 hidden, column 1 is field 2.
    FColumns.clear();
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        if (FDataSet->Fields(i).Visible())
            FColumns.push_back(i);
}

int TDataSetModel::ExpectedRowCount() const
{
    // RecordCount raises on a closed dataset, so this test has to come first.
    if (!FDataSet->Active())
        return 0;
    // RecordCount leaves out a record still being inserted, which already has a row in the table.
    return FDataSet->RecordCount() + (FDataSet->InsertRow() >= 0 ? 1 : 0);
}

int TDataSetModel::DataSetRow(int row) const
{
    // With the insert row at 2, table rows 0 and 1 are dataset rows 0 and 1, row 2 gives -1
    // because it is not stored yet, and row 3 is dataset row 2.
    if (FInsertRow < 0 || row < FInsertRow)
        return row;
    return row == FInsertRow ? -1 : row - 1;
}

int TDataSetModel::CurrentRow() const
{
    if (!FDataSet->Active())
        return -1;
    // The row already announced to the views wins; the dataset's own applies until FollowState has
    // added it.
    if (FDataSet->InsertRow() >= 0)
        return FInsertRow >= 0 ? FInsertRow : FDataSet->InsertRow();
    const int row = FDataSet->CurrentRow();
    // The reverse of DataSetRow: with the insert row at 2, dataset row 2 is table row 3. A row of
    // -1 passes through unchanged.
    return FInsertRow >= 0 && row >= FInsertRow ? row + 1 : row;
}

int TDataSetModel::EditingRow() const
{
    const TDataSetState state = FDataSet->State();
    return state == dsEdit || state == dsInsert ? CurrentRow() : -1;
}

TBookmark TDataSetModel::RowBookmark(int row) const
{
    // The insert row ends up as NoBookmark too, since DataSetRow gives -1 for it.
    const int dataSetRow = row >= 0 && row < FRows ? DataSetRow(row) : -1;
    return dataSetRow >= 0 ? FDataSet->RowBookmark(dataSetRow) : NoBookmark;
}

int TDataSetModel::BookmarkRow(TBookmark bookmark) const
{
    const int row = FDataSet->BookmarkRow(bookmark);
    return row >= 0 && FInsertRow >= 0 && row >= FInsertRow ? row + 1 : row;
}

void TDataSetModel::Reset()
{
    beginResetModel();
    RebuildColumns();
    FRows = ExpectedRowCount();
    FInsertRow = FDataSet->InsertRow();
    FEditRow = FDataSet->State() == dsEdit ? FDataSet->CurrentRow() : -1;
    endResetModel();
}

void TDataSetModel::RowsChanged(int first, int last)
{
    // Callers may pass -1 for "no row": the range then becomes 0 to -1 and nothing is emitted.
    first = std::max(first, 0);
    last = std::min(last, FRows - 1);
    if (first <= last && !FColumns.empty())
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

// Insert and cancel add and remove the inserted record's row; an edit that
// ends without a post shows the stored values again.
void TDataSetModel::FollowState()
{
    const int insertRow = FDataSet->InsertRow();
    // An insert row beyond the known rows is not announced here; the comparison at the end of
    // OnDataEvent then resets the model.
    if (FInsertRow < 0 && insertRow >= 0 && insertRow <= FRows) {
        beginInsertRows(QModelIndex(), insertRow, insertRow);
        // Qt requires the count reported by rowCount to change between the begin and end calls.
        FInsertRow = insertRow;
        ++FRows;
        endInsertRows();
    } else if (FInsertRow >= 0 && insertRow < 0) {
        beginRemoveRows(QModelIndex(), FInsertRow, FInsertRow);
        FInsertRow = -1;
        --FRows;
        endRemoveRows();
    }
    const int editRow = FDataSet->State() == dsEdit ? FDataSet->CurrentRow() : -1;
    if (editRow != FEditRow) {
        const int previous = FEditRow;
        FEditRow = editRow;
        // Repaints the row whose edit ended; on entering edit state the previous row is -1 and
        // nothing is sent.
        RowsChanged(previous, previous);
    }
}

// A posted record keeps its row, moves (the rows between shift by one) or
// leaves the view; a deleted one leaves it.
void TDataSetModel::ApplyRowMove()
{
    const TRowMove& move = FDataSet->LastRowMove();
    // For a posted insert, the row the views were shown counts, so it is read before FInsertRow is
    // cleared.
    const int from = move.Inserted && FInsertRow >= 0 ? FInsertRow : move.From;
    FInsertRow = -1;
    FEditRow = -1;
    if (move.To < 0) {
        if (from >= 0 && from < FRows) {
            beginRemoveRows(QModelIndex(), from, from);
            --FRows;
            endRemoveRows();
        }
    } else {
        // The row count stays the same, as a posted insert already had its row. A record moving
        // from row 5 to row 2 changes the contents of rows 2 to 5.
        RowsChanged(std::min(from, move.To), std::max(from, move.To));
    }
}

void TDataSetModel::OnDataEvent(TDataEvent event)
{
    switch (event) {
    case TDataEvent::DataSetChange:
        Reset();
        break;
    case TDataEvent::RecordChange: {
        const int row = CurrentRow();
        RowsChanged(row, row);
        break;
    }
    // No cell changes on a scroll; the signal after the switch is enough.
    case TDataEvent::Scroll:
        break;
    case TDataEvent::StateChange:
        FollowState();
        break;
    case TDataEvent::RecordPosted:
    case TDataEvent::RecordDeleted:
        ApplyRowMove();
        break;
    }
    // Rows told and rows present must agree; when they do not, show everything anew.
    if (FRows != ExpectedRowCount() || FInsertRow != FDataSet->InsertRow())
        Reset();
    // Sent last, when the row number fits the rows the views know.
    emit CurrentRowChanged(CurrentRow());
}

TField* TDataSetModel::ColumnField(int column) const
{
    if (column < 0 || column >= static_cast<int>(FColumns.size()))
        return nullptr;
    const int field = FColumns[static_cast<size_t>(column)];
    // FColumns is rebuilt only on a reset, so its index is checked against the fields present now.
    return field < FDataSet->FieldCount() ? &FDataSet->Fields(field) : nullptr;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    const TField* field = ColumnField(index.column());
    if (!field || !FDataSet->Active() || index.row() >= FRows)
        return {};
    const int row = DataSetRow(index.row());
    // Stays invalid, shown as empty, if the insert row is still listed but the dataset has left
    // insert state.
    QVariant value;
    if (row >= 0)
        value = FDataSet->RecordValue(row, field->Index());
    else if (FDataSet->State() == dsInsert)
        value = FDataSet->GetFieldValue(field->Index());
    switch (role) {
    case Qt::DisplayRole:
        if (field->DataType() == ftBlob || field->DataType() == ftBytes)
            return value.isValid() ? QStringLiteral("(BLOB)") : QString();
        return FieldDisplayText(value);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        if (IsIntegerFieldType(field->DataType()) || IsFloatFieldType(field->DataType()))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

bool TDataSetModel::MoveToRow(int row)
{
    if (!FDataSet->Active() || row < 0 || row >= FRows || row == CurrentRow())
        return true;
    // The post may move rows (a sort order, a filter): the record asked for is found again by its bookmark.
    const TBookmark target = RowBookmark(row);
    if (!PostRow())
        return false;
    // The row number is looked up afresh: posting an insert at row 2 that sorts to the end moves
    // the records after it up by one.
    const int dataSetRow = FDataSet->BookmarkRow(target);
    // RecNo counts from 1, dataset rows from 0.
    if (dataSetRow >= 0 && dataSetRow != FDataSet->CurrentRow())
        FDataSet->SetRecNo(dataSetRow + 1);
    return true;
}

bool TDataSetModel::PostRow()
{
    const TDataSetState state = FDataSet->State();
    if (state != dsEdit && state != dsInsert)
        return true;
    FLastError.clear();
    // A row left untouched is dropped rather than stored empty.
    if (!FDataSet->Modified()) {
        FDataSet->Cancel();
        return true;
    }
    try {
        // PostRoutine replaces Post entirely and reports a refusal by raising, as Post does.
        if (PostRoutine)
            PostRoutine(*FDataSet);
        else
            FDataSet->Post();
        return true;
    } catch (const std::exception& error) {
        // Callers get false and the text instead of an exception, which must not travel through
        // Qt's event handling.
        FLastError = ExceptionMessage(error);
        return false;
    }
}

void TDataSetModel::CancelRow() { FDataSet->Cancel(); }

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TField* field = ColumnField(index.column());
    if (role != Qt::EditRole || !field || !(flags(index) & Qt::ItemIsEditable))
        return false;
    FLastError.clear();
    if (!MoveToRow(index.row()))
        return false;
    // Read after the move, which may itself have ended an edit on another row.
    const bool wasBrowsing = FDataSet->State() == dsBrowse;
    try {
        FDataSet->Edit();
        field->SetValue(value);
        return true;
    } catch (const std::exception& error) {
        FLastError = ExceptionMessage(error);
        // An edit begun only for this value ends with it; typed values of other cells stay.
        if (wasBrowsing && !FDataSet->Modified())
            FDataSet->Cancel();
        return false;
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Numbers count the insert row: with it at row 2 the headers read 1, 2, *, 4.
    if (orientation == Qt::Vertical)
        return section == FInsertRow ? QVariant(QStringLiteral("*")) : QVariant(section + 1);
    const TField* field = ColumnField(section);
    return field ? field->DisplayLabel() : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    const TField* field = ColumnField(index.column());
    if (!field)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Model, dataset and field can each forbid editing; setData relies on this same test.
    if (!FReadOnly && !FDataSet->ReadOnly() && !field->ReadOnly() && !field->IsBlob())
        result |= Qt::ItemIsEditable;
    return result;
}

} // namespace vitralo

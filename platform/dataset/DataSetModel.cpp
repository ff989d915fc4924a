#include "platform/dataset/DataSetModel.h"

#include "platform/dataset/DataSetError.h"

namespace vitralo {

TDataSetModel::TDataSetModel(TDataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), FDataSet(&dataSet)
{
    RebuildColumns();
    FObserverId = FDataSet->AddDataObserver([this](TDataEvent event) { OnDataEvent(event); });
}

TDataSetModel::~TDataSetModel() { FDataSet->RemoveDataObserver(FObserverId); }

void TDataSetModel::RebuildColumns()
{
    FColumns.clear();
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        if (FDataSet->Fields(i).Visible())
            FColumns.push_back(i);
}

void TDataSetModel::OnDataEvent(TDataEvent event)
{
    switch (event) {
    case TDataEvent::DataSetChange:
        if (FInSetData) {
            FChangedInSetData = true;
            break;
        }
        beginResetModel();
        RebuildColumns();
        endResetModel();
        break;
    case TDataEvent::RecordChange: {
        const int row = FDataSet->CurrentRow();
        if (row >= 0 && row < rowCount() && !FColumns.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        break;
    }
    case TDataEvent::Scroll:
    case TDataEvent::StateChange:
        break;
    }
}

TField* TDataSetModel::ColumnField(int column) const
{
    if (column < 0 || column >= static_cast<int>(FColumns.size()))
        return nullptr;
    const int field = FColumns[static_cast<size_t>(column)];
    return field < FDataSet->FieldCount() ? &FDataSet->Fields(field) : nullptr;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FDataSet->Active())
        return 0;
    return FDataSet->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    const TField* field = ColumnField(index.column());
    if (!field || !FDataSet->Active())
        return {};
    const QVariant value = FDataSet->RecordValue(index.row(), field->Index());
    switch (role) {
    case Qt::DisplayRole:
        if (field->DataType() == ftBlob || field->DataType() == ftBytes)
            return value.isValid() ? QStringLiteral("(BLOB)") : QString();
        return FieldValueText(value);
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

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TField* field = ColumnField(index.column());
    if (role != Qt::EditRole || !field || !(flags(index) & Qt::ItemIsEditable))
        return false;
    FLastError.clear();
    const int rowsBefore = rowCount();
    FInSetData = true;
    FChangedInSetData = false;
    // A reset in the middle of the view's commit would close its editor twice:
    // show the posted record by a data change, or reset once the view is done.
    auto showChange = [this, rowsBefore] {
        FInSetData = false;
        if (!FChangedInSetData)
            return;
        if (rowCount() == rowsBefore && rowsBefore > 0 && !FColumns.empty()) {
            emit dataChanged(this->index(0, 0), this->index(rowsBefore - 1, columnCount() - 1));
        } else {
            QMetaObject::invokeMethod(
                this, [this] { OnDataEvent(TDataEvent::DataSetChange); }, Qt::QueuedConnection);
        }
    };
    try {
        if (FDataSet->CurrentRow() != index.row())
            FDataSet->SetRecNo(index.row() + 1);
        FDataSet->Edit();
        field->SetValue(value);
        if (PostRoutine)
            PostRoutine(*FDataSet);
        else
            FDataSet->Post();
        showChange();
        return true;
    } catch (const std::exception& error) {
        FLastError = ExceptionMessage(error);
        FDataSet->Cancel();
        showChange();
        return false;
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const TField* field = ColumnField(section);
    return field ? field->DisplayLabel() : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    const TField* field = ColumnField(index.column());
    if (!field)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!FReadOnly && !FDataSet->ReadOnly() && !field->ReadOnly() && !field->IsBlob())
        result |= Qt::ItemIsEditable;
    return result;
}

} // namespace vitralo

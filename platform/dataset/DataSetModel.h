#pragma once

#include "platform/dataset/DataSet.h"

#include <QAbstractTableModel>

#include <functional>

namespace vitralo {

// A table model over any dataset: one row per visible record, one column per
// visible field, headers from the display labels. Editing a cell moves to its
// record, edits, sets the value and posts through PostRoutine; a failure
// cancels the edit, keeps its message in LastError and returns false.
// The dataset must outlive the model.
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

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void OnDataEvent(TDataEvent event);
    void RebuildColumns();

    TDataSet* FDataSet;
    int FObserverId = 0;
    std::vector<int> FColumns; // field index per column
    QString FLastError;
    bool FReadOnly = false;
    bool FInSetData = false; // a change made by setData is shown after it
    bool FChangedInSetData = false;
};

} // namespace vitralo

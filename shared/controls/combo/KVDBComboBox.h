#pragma once

#include "shared/controls/combo/KVComboBox.h"

namespace vitralo {

class TDataSet;

// The data-aware combo: shows a field of the current record and writes the
// chosen item back into it (the record is put into edit state). The list
// gets the same automatic size; there is no quick search and no group titles.
class TKVDBComboBox : public TKVComboBox {
    Q_OBJECT
public:
    explicit TKVDBComboBox(QWidget* parent = nullptr);
    ~TKVDBComboBox() override;

    // The dataset outlives the binding; nullptr unbinds.
    void SetDataField(TDataSet* dataSet, const QString& fieldName);
    // Shows the field's value of the current record.
    void Refresh();

private:
    void WriteValue();
    void Unbind();

    TDataSet* FDataSet = nullptr;
    QString FFieldName;
    int FObserverId = 0;
    bool FRefreshing = false;
};

} // namespace vitralo

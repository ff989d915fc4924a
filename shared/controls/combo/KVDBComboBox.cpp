#include "shared/controls/combo/KVDBComboBox.h"

#include "platform/dataset/DataSet.h"

namespace vitralo {

TKVDBComboBox::TKVDBComboBox(QWidget* parent) : TKVComboBox(parent)
{
    QuickSearch = false;
    connect(this, &QComboBox::activated, this, [this] { WriteValue(); });
}

TKVDBComboBox::~TKVDBComboBox() { Unbind(); }

void TKVDBComboBox::Unbind()
{
    if (FDataSet)
        FDataSet->RemoveDataObserver(FObserverId);
    FDataSet = nullptr;
}

void TKVDBComboBox::SetDataField(TDataSet* dataSet, const QString& fieldName)
{
    Unbind();
    FDataSet = dataSet;
    FFieldName = fieldName;
    if (FDataSet)
        FObserverId = FDataSet->AddDataObserver([this](TDataEvent) { Refresh(); });
    Refresh();
}

void TKVDBComboBox::Refresh()
{
    FRefreshing = true;
    const TField* field = FDataSet && FDataSet->Active() ? FDataSet->FindField(FFieldName) : nullptr;
    const QString value = field && !FDataSet->IsEmpty() ? field->AsString() : QString();
    setCurrentIndex(findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    FRefreshing = false;
}

void TKVDBComboBox::WriteValue()
{
    if (FRefreshing || !FDataSet || !FDataSet->Active())
        return;
    TField* field = FDataSet->FindField(FFieldName);
    // Entering edit state shows the record again: keep the chosen text first.
    const QString chosen = currentText();
    if (!field || field->AsString() == chosen)
        return;
    if (FDataSet->State() == dsBrowse)
        FDataSet->Edit();
    field->SetAsString(chosen);
}

} // namespace vitralo

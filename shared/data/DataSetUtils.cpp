#include "shared/data/DataSetUtils.h"

#include "platform/dataset/DataSetControlsOff.h"
#include "platform/dataset/DataSetError.h"
#include "shared/data/KVClientDataSet.h"

namespace vitralo {

namespace {

bool IsEditing(const TDataSet& dataSet) { return dataSet.State() == dsEdit || dataSet.State() == dsInsert; }

bool IsBlobField(const TField& field)
{
    return field.DataType() == ftBlob || field.DataType() == ftMemo || field.DataType() == ftWideMemo;
}

QString NotBlobWarning(const TField& field)
{
    return QStringLiteral("Pentru a evita problemele campul ") + field.DataSet().Name() + QLatin1Char('.') +
        field.FieldName() + QStringLiteral(" trebuie sa fie binar (blob)!");
}

QVariant NullReplacement(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftWideString:
        return QString(QLatin1String(""));
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return 0;
    case ftFloat:
    case ftCurrency:
        return 0.0;
    default:
        return {};
    }
}

void ApplyEdits(TDataSet& dataSet, const QVariantList& edits)
{
    for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
        dataSet.FieldByName(edits[i].toString()).SetValue(edits[i + 1]);
}

} // namespace

void EditIfNotEditing(TDataSet& dataSet)
{
    if (dataSet.Active() && !IsEditing(dataSet))
        dataSet.Edit();
}

void PostWithKeyViolationText(TDataSet& dataSet)
{
    if (!dataSet.Active() || !IsEditing(dataSet))
        return;
    try {
        dataSet.Post();
    } catch (const std::exception& error) {
        const QString message = ExceptionMessage(error);
        const bool keyViolation = dataSet.IsKeyViolation(error) || message == QLatin1String("Key violation.");
        const auto* client = dynamic_cast<const TKVClientDataSet*>(&dataSet);
        if (client && !client->Cache_FileName().isEmpty())
            throw Exception(
                client->Cache_FileName() + QStringLiteral(": ") + (keyViolation ? KeyViolationText : message));
        if (keyViolation)
            throw Exception(KeyViolationText);
        throw;
    }
}

bool FieldAsBooleanDef(TDataSet& dataSet, const QString& fieldName, bool defaultValue)
{
    const TField* field = dataSet.FindField(fieldName);
    if (!field)
        return defaultValue;
    if (field->DataType() == ftBoolean)
        return field->AsBoolean();
    return !field->AsString().isEmpty();
}

bool EliminaNULL(TDataSet& dataSet, const QString& fieldList)
{
    if (!dataSet.Active())
        dataSet.Open();
    const TBookmark start = dataSet.GetBookmark();
    bool changed = false;
    {
        TDataSetControlsOff controlsOff(dataSet, TAfterScrollWhileOff::Detached);
        std::vector<std::pair<TField*, QVariant>> fields;
        for (const QString& name : fieldList.split(QLatin1Char(';'))) {
            if (name.trimmed().isEmpty())
                continue;
            TField& field = dataSet.FieldByName(name.trimmed());
            fields.emplace_back(&field, NullReplacement(field.DataType()));
        }
        dataSet.First();
        while (!dataSet.Eof()) {
            bool hasNull = false;
            for (const auto& entry : fields)
                hasNull = hasNull || entry.first->IsNull();
            if (hasNull) {
                dataSet.Edit();
                for (const auto& [field, replacement] : fields)
                    if (field->IsNull())
                        field->SetValue(replacement);
                dataSet.Post();
                changed = true;
            }
            dataSet.Next();
        }
        dataSet.First();
        if (dataSet.BookmarkValid(start))
            dataSet.GotoBookmark(start);
    }
    // Called for the record reached only when the walk succeeded.
    if (dataSet.AfterScroll)
        dataSet.AfterScroll(dataSet);
    return changed;
}

void CopyRecordWithOverrides(TDataSet& source, TDataSet& target, const QVariantList& edits)
{
    target.Append();
    for (int i = 0; i < target.FieldCount(); ++i) {
        TField& field = target.Fields(i);
        if (const TField* from = source.FindField(field.FieldName()))
            field.SetValue(from->Value());
    }
    ApplyEdits(target, edits);
    target.Post();
}

void DuplicateCurrentRecord(TDataSet& dataSet, const QVariantList& edits)
{
    std::vector<QVariant> values;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        values.push_back(dataSet.Fields(i).Value());
    if (!edits.isEmpty()) {
        dataSet.Edit();
        ApplyEdits(dataSet, edits);
        dataSet.Post();
    }
    dataSet.Append();
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Fields(i).SetValue(values[static_cast<size_t>(i)]);
}

void WriteBlobBytes(TField& field, const QByteArray& bytes, QString& warning)
{
    warning = IsBlobField(field) ? QString() : NotBlobWarning(field);
    field.SetAsBytes(bytes);
}

void ReadBlobBytes(TField& field, QString& warning, QByteArray& bytes)
{
    warning = IsBlobField(field) ? QString() : NotBlobWarning(field);
    bytes = field.AsBytes();
}

} // namespace vitralo

#include "platform/dataset/Field.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"

namespace vitralo {

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required)
{
    if (name.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Field name missing"));
    if (type == ftUnknown)
        throw EDatabaseError(QStringLiteral("Field '%1' is of an unknown type").arg(name));
    if (IndexOf(name) >= 0)
        throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(name));
    const bool sized = type == ftString || type == ftWideString;
    FDefs.push_back(TFieldDef {name, type, sized ? std::max(size, 0) : 0, required});
    return FDefs.back();
}

int TFieldDefs::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < FDefs.size(); ++i)
        if (FDefs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool TFieldDefs::operator==(const TFieldDefs& other) const
{
    if (FDefs.size() != other.FDefs.size())
        return false;
    for (size_t i = 0; i < FDefs.size(); ++i) {
        const TFieldDef& a = FDefs[i];
        const TFieldDef& b = other.FDefs[i];
        if (a.Name != b.Name || a.DataType != b.DataType || a.Size != b.Size || a.Required != b.Required)
            return false;
    }
    return true;
}

TField::TField(TDataSet& dataSet, int index, const TFieldDef& def) : FDataSet(&dataSet), FIndex(index), FDef(def) { }

void TField::SetVisible(bool visible)
{
    if (FVisible == visible)
        return;
    FVisible = visible;
    FDataSet->FieldVisibilityChanged();
}

QVariant TField::Value() const { return FDataSet->GetFieldValue(FIndex); }

void TField::SetValue(const QVariant& value) { FDataSet->SetFieldValue(FIndex, value); }

QVariant TField::OldValue() const { return FDataSet->GetOldFieldValue(FIndex); }

bool TField::IsNull() const { return !Value().isValid(); }

QString TField::AsString() const
{
    const QVariant value = Value();
    if (value.typeId() == QMetaType::QByteArray && FDef.DataType != ftBlob && FDef.DataType != ftBytes)
        return QString::fromUtf8(value.toByteArray());
    return FieldValueText(value);
}

void TField::SetAsString(const QString& value) { SetValue(value); }

int TField::AsInteger() const
{
    const QVariant value = Value();
    return value.isValid() ? ConvertFieldValue(ftInteger, 0, value).toInt() : 0;
}

qlonglong TField::AsLargeInt() const
{
    const QVariant value = Value();
    return value.isValid() ? ConvertFieldValue(ftLargeint, 0, value).toLongLong() : 0;
}

double TField::AsFloat() const
{
    const QVariant value = Value();
    return value.isValid() ? ConvertFieldValue(ftFloat, 0, value).toDouble() : 0.0;
}

bool TField::AsBoolean() const
{
    const QVariant value = Value();
    return value.isValid() ? ConvertFieldValue(ftBoolean, 0, value).toBool() : false;
}

TDateTime TField::AsDateTime() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return 0.0;
    if (FDef.DataType == ftTime)
        return value.toTime().msecsSinceStartOfDay() / 86400000.0;
    return QDateTimeToDateTime(ConvertFieldValue(ftDateTime, 0, value).toDateTime());
}

void TField::SetAsDateTime(TDateTime value) { SetValue(DateTimeToQDateTime(value)); }

QDateTime TField::AsQDateTime() const
{
    const QVariant value = Value();
    return value.isValid() ? ConvertFieldValue(ftDateTime, 0, value).toDateTime() : QDateTime();
}

QByteArray TField::AsBytes() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (FDef.DataType == ftString || FDef.DataType == ftMemo)
        return value.toString().toLatin1();
    return FieldValueText(value).toUtf8();
}

void TField::SetAsBytes(const QByteArray& value)
{
    if (FDef.DataType == ftString || FDef.DataType == ftMemo)
        SetValue(QString::fromLatin1(value));
    else if (IsTextFieldType(FDef.DataType))
        SetValue(QString::fromUtf8(value));
    else
        SetValue(value);
}

} // namespace vitralo

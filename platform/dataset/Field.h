#pragma once

#include "platform/dataset/FieldValue.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace vitralo {

class TDataSet;

// Definition of one field: what a dataset is created with.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0; // characters of ftString/ftWideString; 0 elsewhere
    bool Required = false; // Post refuses a Null value
};

// The ordered field definitions of a dataset; names are unique ignoring case.
class TFieldDefs {
public:
    // Raises EDatabaseError for an empty or duplicate name or ftUnknown.
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { FDefs.clear(); }
    int Count() const { return static_cast<int>(FDefs.size()); }
    const TFieldDef& operator[](int index) const { return FDefs.at(static_cast<size_t>(index)); }
    TFieldDef& operator[](int index) { return FDefs.at(static_cast<size_t>(index)); }
    int IndexOf(const QString& name) const; // ignoring case; -1 when absent
    bool operator==(const TFieldDefs& other) const;

private:
    std::vector<TFieldDef> FDefs;
};

// One column of a dataset, reading and writing the current record. A field
// belongs to its dataset and lives until the dataset's field definitions change.
class TField {
public:
    TField(TDataSet& dataSet, int index, const TFieldDef& def);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet& DataSet() const { return *FDataSet; }
    int Index() const { return FIndex; }
    const QString& FieldName() const { return FDef.Name; }
    TFieldType DataType() const { return FDef.DataType; }
    int Size() const { return FDef.Size; }
    bool Required() const { return FDef.Required; }
    bool IsBlob() const { return IsBlobFieldType(FDef.DataType); }

    // Caption for grids; the field name until set.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FDef.Name : FDisplayLabel; }
    void SetDisplayLabel(const QString& label) { FDisplayLabel = label; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

    // Value of the current record (an invalid QVariant is Null). Reading needs
    // an open dataset; writing needs edit or insert state.
    QVariant Value() const;
    void SetValue(const QVariant& value);
    // The value the current record has stored: during an edit the value
    // before it, Null for a record being inserted, else Value().
    QVariant OldValue() const;
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const; // see FieldValueText
    void SetAsString(const QString& value);
    int AsInteger() const; // 0 for Null
    void SetAsInteger(int value) { SetValue(value); }
    qlonglong AsLargeInt() const; // 0 for Null
    void SetAsLargeInt(qlonglong value) { SetValue(value); }
    double AsFloat() const; // 0 for Null; dates give their TDateTime
    void SetAsFloat(double value) { SetValue(value); }
    bool AsBoolean() const; // False for Null
    void SetAsBoolean(bool value) { SetValue(value); }
    TDateTime AsDateTime() const; // 0 for Null
    void SetAsDateTime(TDateTime value);
    QDateTime AsQDateTime() const; // invalid for Null
    void SetAsQDateTime(const QDateTime& value) { SetValue(value); }
    QByteArray AsBytes() const; // blob bytes; texts of 8-bit fields as Latin-1, wide ones as UTF-8
    void SetAsBytes(const QByteArray& value);

    // Text for display: AsString.
    QString DisplayText() const { return AsString(); }

private:
    TDataSet* FDataSet;
    int FIndex;
    TFieldDef FDef;
    QString FDisplayLabel;
    bool FVisible = true;
    bool FReadOnly = false;
};

} // namespace vitralo

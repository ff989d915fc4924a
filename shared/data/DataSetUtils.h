#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/protect/LegacyXorText.h" // XorKeyDecode, XorKeyDecodeFile

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace vitralo {

// The text every key violation reaches the user with.
inline const QString KeyViolationText = QStringLiteral("Key violation.");

// Puts an open dataset that is neither editing nor inserting into edit state.
void EditIfNotEditing(TDataSet& dataSet);

// The one routine through which records are posted. Nothing happens unless the
// dataset is open and editing or inserting. A key violation of any engine
// (TDataSet::IsKeyViolation, or the message "Key violation.") is raised again
// as a plain Exception with KeyViolationText; for a client dataset opened
// through the folder cache the message is "<cache file name>: <message>" for
// every failure. Other failures pass unchanged. The record stays in edit or
// insert state after a failure.
void PostWithKeyViolationText(TDataSet& dataSet);

// The default when the dataset has no such field; a Boolean field's value;
// otherwise whether the field's text is not empty.
bool FieldAsBooleanDef(TDataSet& dataSet, const QString& fieldName, bool defaultValue);

// Gives every Null of the listed fields (names separated by ';', empty names
// skipped) its replacement: '' for text fields, 0 for integer and float fields,
// Null for the others; every record with a listed Null is edited and posted.
// Opens a closed dataset, keeps controls disabled and the after-scroll handler
// off meanwhile and restores both on every path; on success returns to the
// record it started on and calls the handler once. True when a record was posted.
bool EliminaNULL(TDataSet& dataSet, const QString& fieldList);

// Appends a record to target with the values of the source's current record for
// every field of the same name (ignoring case), then applies the edit list
// (name, value, name, value, ...; an odd last element is ignored) and posts.
void CopyRecordWithOverrides(TDataSet& source, TDataSet& target, const QVariantList& edits);

// Applies the edit list to the current record (posting it) and appends a copy
// of the values it had before, left in insert state for the caller.
void DuplicateCurrentRecord(TDataSet& dataSet, const QVariantList& edits);

// Blob values. A field that is not a blob (blob, memo, wide memo) still takes
// or gives its bytes, and `warning` says that it should be binary.
void WriteBlobBytes(TField& field, const QByteArray& bytes, QString& warning);
void ReadBlobBytes(TField& field, QString& warning, QByteArray& bytes);

} // namespace vitralo

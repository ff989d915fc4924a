#pragma once

#include "platform/dataset/FieldType.h"
#include "platform/numerics/DateTime.h"

#include <QDateTime>
#include <QVariant>

namespace vitralo {

// Values of dataset fields are QVariants; an invalid QVariant is Null. Each
// field type keeps one stored form:
//   text types -> QString, ftSmallint/ftInteger/ftWord/ftAutoInc -> int,
//   ftLargeint -> qlonglong, ftBoolean -> bool, float types -> double,
//   ftDate -> QDate, ftTime -> QTime, ftDateTime/ftTimeStamp -> QDateTime (local),
//   ftBlob/ftBytes -> QByteArray.

// The value in the stored form of the type; Null stays Null, and an empty text
// given to a non-text field or empty bytes given to a blob become Null. Texts longer than a positive size of
// ftString/ftWideString are cut to the size. Raises EDatabaseError with the
// usual "'x' is not a valid integer value" texts when the value does not convert.
QVariant ConvertFieldValue(TFieldType type, int size, const QVariant& value);
// target = ConvertFieldValue(type, size, value), without the copies when the
// value already is in stored form, as nearly every value set is.
void AssignFieldValue(QVariant& target, TFieldType type, int size, const QVariant& value);

// The value as text: "" for Null, integers in decimal, floats by FloatToStr
// (the program's decimal separator),
// Booleans "True"/"False", dates "yyyy-MM-dd", times "hh:mm:ss", date-times
// "yyyy-MM-dd hh:mm:ss" (the date alone at midnight), bytes as Latin-1 text.
QString FieldValueText(const QVariant& value);

// Order of two stored values: Null first, numbers by value, texts by code
// units (or ignoring case), dates by time. Returns <0, 0 or >0.
int CompareFieldValues(const QVariant& a, const QVariant& b, bool caseInsensitive = false);

} // namespace vitralo

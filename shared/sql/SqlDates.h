#pragma once

#include "platform/numerics/DateTime.h"

#include <QString>
#include <QVariant>

namespace vitralo {

// The date as "yyyy-mm-dd hh:nn:ss" text (between single quotes when quoted),
// or Null for a date in 1900 or earlier.
QVariant DateToSqlVariant(bool quoted, TDateTime value);
// The same text, or "NULL".
QString SqlDateLiteral(bool quoted, TDateTime value);
// A date-time text read back by position (one leading quote allowed): Null
// for "NULL" and for fields that make no valid date, the integer 0 for year 0,
// else the TDateTime as a double.
QVariant SqlTextToDate(const QString& text);

// "(a) AND (b)" when both are given, else the one given.
QString AndFilters(const QString& a, const QString& b);

} // namespace vitralo

#pragma once

#include "platform/dataset/MemDataSet.h"

#include <QString>

namespace vitralo::testing {

// Builds an open in-memory table from a text description, one statement a line:
//
//   # a comment
//   field Cod WideString 20 required     name, type (with or without "ft"), size, "required"
//   field Nr Integer
//   index ByCod Cod;Nr unique descending caseinsensitive desc=Nr nocase=Cod
//   row A1 | 5                           values in field order, separated by '|'
//
// Values are trimmed; "..." keeps blanks; \N is Null; \| \\ \n \r \t escape;
// blobs are hex after 0x; dates are ISO ("2024-03-01 10:30:00"), Booleans
// True/False. A short row leaves the remaining fields Null. Raises
// EDatabaseError naming the line for anything it cannot read.
void FillFromDescription(TMemDataSet& table, const QString& description);

} // namespace vitralo::testing

#pragma once

#include <QString>

namespace vitralo {

// dBase keeps field names of at most this many characters.
constexpr int DbfFieldNameLength = 10;

// A dBase field name made from a dataset field name: its first ten characters,
// letters without their accents, and every character that is not an ASCII
// letter, digit or '_' replaced by '_', so that no reader of the table meets a
// blank, comma or quote in a name. Letter case is kept.
QString DbfFieldName(const QString& fieldName);

} // namespace vitralo

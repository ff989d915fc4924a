#pragma once

#include <QString>

namespace vitralo {

// Highest index of the table of user texts.
inline constexpr int MessageTableLast = 66;

// The fixed user texts (messages, captions, unit codes) at the indices the
// program reads them from. `%s` and `%d` are placeholders the caller fills.
// Throws std::out_of_range for an index that holds no text: reading one is a
// programming error, not a user condition.
const QString& MessageTable(int index);

// Whether the index holds a text.
bool MessageTableHas(int index);

} // namespace vitralo

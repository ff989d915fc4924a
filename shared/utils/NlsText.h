#pragma once

#include <QString>

namespace vitralo {

// True until the linguistic search fails once; then the plain fallback is
// used for the rest of the run.
extern bool NlsFindAvailable;

// Position (0-based, UTF-16 units) of the value in the text, ignoring case
// and accents (root locale), -1 when absent or when either is empty.
// foundLength is the length of the text that matched, which may differ from
// the value's. With startsWith only a match at position 0 counts.
int FindTextNls(const QString& text, const QString& value, bool startsWith, int& foundLength);

// The text decomposed (NFD) without its combining marks (categories Mn and
// Mc): "ăâîșț" gives "aaist". EConvertError for text that is not valid UTF-16.
QString RemoveDiacritics(const QString& text);

} // namespace vitralo

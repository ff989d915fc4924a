#pragma once

#include <QString>

namespace vitralo {

// The digest under which user passwords are stored: SHA-512/256 of the text's
// UTF-8 bytes, as 64 lowercase hexadecimal digits. No salt; the empty text has
// a digest too.
QString HashPasswordText(const QString& text);

} // namespace vitralo

#pragma once

#include <QByteArrayView>
#include <QString>

namespace vitralo {

// Texts read from files are made valid UTF-16 before anything else sees
// them: a lone half of a surrogate pair reaches each database server as
// something else (SQLite joins it with the next character, PostgreSQL and
// MariaDB turn it into '?'). Each unpaired half becomes U+FFFD; the
// characters around it, valid pairs among them, stay as they are.

// The text with every unpaired surrogate replaced.
void ReplaceLoneSurrogates(QString& text);

// UTF-16 little-endian bytes (an even count) as a valid text.
QString FromUtf16LE(QByteArrayView bytes);

} // namespace vitralo

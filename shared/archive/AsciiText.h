#pragma once

#include <QString>

namespace vitralo {

// Comparisons that ignore the letter case of A-Z only, as archive names do.
QString AsciiLower(QString text);
bool SameTextAscii(const QString& a, const QString& b);
bool StartsTextAscii(const QString& prefix, const QString& text);
bool EndsTextAscii(const QString& suffix, const QString& text);

} // namespace vitralo

/*
 * Compares text with only A-Z folded to lower case, so accented letters must match exactly; the
 * prefix and suffix tests cut a piece of equal length and pass it to SameTextAscii.
 */
#include "shared/archive/AsciiText.h"

namespace vitralo {

QString AsciiLower(QString text)
{
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return text;
}

bool SameTextAscii(const QString& a, const QString& b)
{
    return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

bool StartsTextAscii(const QString& prefix, const QString& text)
{
    return text.size() >= prefix.size() && SameTextAscii(text.left(prefix.size()), prefix);
}

bool EndsTextAscii(const QString& suffix, const QString& text)
{
    return text.size() >= suffix.size() && SameTextAscii(text.right(suffix.size()), suffix);
}

} // namespace vitralo

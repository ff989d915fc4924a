#include "shared/utils/InchText.h"

#include "platform/numerics/DelphiMath.h"

#include <array>

namespace vitralo {

namespace {

// Index f = 1..15 sixteenths. The glyphs stand without a blank; the
// sixteenths without a glyph carry their own.
const std::array<const char16_t*, 16> kGlyphFractions = {
    u"",
    u" 1/16",
    u"\u215B",
    u" 3/16",
    u"\u00BC",
    u" 5/16",
    u"\u215C",
    u" 7/16",
    u"\u00BD",
    u" 9/16",
    u"\u215D",
    u" 11/16",
    u"\u00BE",
    u" 13/16",
    u"\u215E",
    u" 15/16",
};
const std::array<const char16_t*, 16> kPlainFractions = {
    u"",
    u"1/16",
    u"1/8",
    u"3/16",
    u"1/4",
    u"5/16",
    u"3/8",
    u"7/16",
    u"1/2",
    u"9/16",
    u"5/8",
    u"11/16",
    u"3/4",
    u"13/16",
    u"7/8",
    u"15/16",
};

} // namespace

QString MmToInchText(bool useGlyphs, double millimetres)
{
    const int64_t sixteenths = Round(millimetres / 25.4 * 16);
    const int64_t whole = Trunc(static_cast<double>(sixteenths) / 16);
    const int64_t fraction = sixteenths - 16 * whole;

    QString text;
    if (whole > 0 || fraction == 0)
        text = QString::number(whole);
    if (fraction <= 0)
        return text;
    if (fraction > 15)
        return text + u'?';
    if (useGlyphs)
        return text + QString::fromUtf16(kGlyphFractions[static_cast<size_t>(fraction)]);
    if (!text.isEmpty())
        text += u' ';
    return text + QString::fromUtf16(kPlainFractions[static_cast<size_t>(fraction)]);
}

} // namespace vitralo

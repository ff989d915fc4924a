#pragma once

#include <QString>

namespace vitralo {

// Millimetres as whole inches and sixteenths: "1 1/2" or with the fraction
// glyphs "1½". A negative length keeps only its whole inches (none: '').
QString MmToInchText(bool useGlyphs, double millimetres);

} // namespace vitralo

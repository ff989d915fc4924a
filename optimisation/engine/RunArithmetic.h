#pragma once
// The small pieces of arithmetic of one run, kept apart so that their exact
// values can be checked.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vitralo {

// A value taken to 10 decimals, then truncated to a whole number: the 10
// decimals absorb the representation error of a product before truncation.
inline std::int64_t TruncLa10Zecimale(double v)
{
    const double factor = 1e-10;
    return std::int64_t(std::trunc(std::nearbyint(v / factor) * factor));
}

// Milliseconds for an offcut of area AArie when a sheet gets T: T for an
// offcut of 3500 x 2500, less for smaller ones, 50 when that comes to 0.
inline int TimpPentruRest(int T, std::int64_t AArie)
{
    const std::int64_t dupaArie = TruncLa10Zecimale(T * std::pow(double(AArie) / 8750000.0, 1.3));
    const int t = int(std::min<std::int64_t>(T, dupaArie));
    return t == 0 ? 50 : t;
}

// Milliseconds for a sheet: two thirds (rounded up) when a second pass with a
// horizontal first cut follows.
inline int TimpPentruColi(int T, bool ADouaTreceri)
{
    const int t = ADouaTreceri ? int(std::ceil(2.0 * T / 3.0)) : T;
    return t == 0 ? 50 : t;
}

// Offcut pieces a run leaves in stock at reuse level R out of ATotal.
inline std::int64_t PragResturi(int R, std::int64_t ATotal)
{
    return TruncLa10Zecimale((10 - R) * double(ATotal) / 10);
}

} // namespace vitralo

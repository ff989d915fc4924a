#pragma once

#include <string>

namespace vitralo {

// The exact decimal value of a double: 0.d1d2d3... x 10^exponent, with no
// leading or trailing zero digits (empty digits: the value is zero).
// Number texts round on these digits, never on a binary approximation.
struct TDecimalExpansion {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    static TDecimalExpansion Of(double value);

    bool IsZero() const { return digits.empty(); }

    // Keeps `count` significant digits, rounding half away from zero.
    void RoundToSignificant(int count);
    // Keeps `count` digits after the decimal point, half away from zero.
    void RoundToDecimals(int count);
};

} // namespace vitralo

#pragma once
// Whole-number conversions of drawing coordinates.
// TODO(merge): use the number routines of shared/ once they land on main.
#include <cstdint>

namespace vitralo::graphics {

// Nearest integer, halves to even; 0 when the value does not convert.
std::int64_t safeRound(double x);
// safeRound that must fit 32 bits; raises ERangeError "Range check error".
int nearInt(double x);
// Rounded to one decimal, then to a whole number (halves to even), then truncated.
std::int64_t roundTwoStepToInt(double x);
// Truncation that takes a value within half of 1e-10 below a whole number as that number.
std::int64_t truncTolerant(double x);

}  // namespace vitralo::graphics

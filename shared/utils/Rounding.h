#pragma once

#include <cstdint>

namespace vitralo {

// Nearest integer, halves to even; 0 when the value is not a number or does
// not fit (the only routines that swallow that failure).
int64_t SafeRoundSingle(float value);
int64_t SafeRoundDouble(double value);

// x rounded to a multiple of 10^n, halves away from zero.
double RoundToPower10(int8_t n, double x);

// RoundToPower10 with n - 1, then with n; ERangeError unless n is in -36..37.
double RoundTwoStep(int n, double x);

// x rounded to 1e-11, then to 1e-10, then truncated toward zero: a value a
// hair below a whole number counts as that number. EInvalidOp when the
// result does not fit in 64 bits.
int64_t TruncTolerant(double x);

// x rounded to one decimal, then to a whole number, both halves to even,
// truncated; for drawing coordinates. EInvalidOp when it does not fit.
int64_t RoundTwoStepToInt(double x);

} // namespace vitralo

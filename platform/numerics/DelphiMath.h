#pragma once

#include <cstdint>

namespace vitralo {

// Integer conversions of the original: every one raises EInvalidOp for NaN,
// infinities and values outside Int64 instead of giving an undefined result.

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int64_t Round(double value);
// Toward zero.
int64_t Trunc(double value);
// Toward +infinity / -infinity.
int64_t Ceil(double value);
int64_t Floor(double value);

// The whole part as a double, toward zero (Int of the original).
double Int(double value);
// value - Int(value), sign kept.
double Frac(double value);

// value rounded to a multiple of 10^digit, halves to even (RoundTo).
double RoundTo(double value, int digit);

// 10^exponent as the original's IntPower computes it: repeated multiplying,
// reciprocal for a negative exponent.
double IntPower(double base, int exponent);

// Integer div and mod as the original: truncation toward zero, the sign of
// mod follows the dividend. A zero divisor raises EDivByZero, an overflowing
// quotient (minimum / -1) raises EIntOverflow.
int64_t Div(int64_t dividend, int64_t divisor);
int64_t Mod(int64_t dividend, int64_t divisor);
int32_t Div(int32_t dividend, int32_t divisor);
int32_t Mod(int32_t dividend, int32_t divisor);

// Checked arithmetic: EIntOverflow instead of wrapping.
int64_t CheckedAdd(int64_t a, int64_t b);
int64_t CheckedSub(int64_t a, int64_t b);
int64_t CheckedMul(int64_t a, int64_t b);
// A 64-bit value narrowed to 32 bits, EIntOverflow when it does not fit.
int32_t CheckedInt32(int64_t value);

} // namespace vitralo

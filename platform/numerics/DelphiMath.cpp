#include "platform/numerics/DelphiMath.h"

#include "platform/numerics/NumericErrors.h"

#include <cmath>
#include <limits>

namespace vitralo {

namespace {

// 2^63 is exactly representable; every double below it in magnitude fits.
constexpr double kTwoTo63 = 9223372036854775808.0;

int64_t ToInt64(double whole)
{
    if (!(whole >= -kTwoTo63 && whole < kTwoTo63))
        throw EInvalidOp();
    return static_cast<int64_t>(whole);
}

} // namespace

int64_t Round(double value)
{
    // nearbyint follows the current rounding mode, which the program never
    // changes: to nearest, ties to even.
    return ToInt64(std::nearbyint(value));
}

int64_t Trunc(double value) { return ToInt64(std::trunc(value)); }

int64_t Ceil(double value) { return ToInt64(std::ceil(value)); }

int64_t Floor(double value) { return ToInt64(std::floor(value)); }

double Int(double value) { return std::trunc(value); }

double Frac(double value) { return value - std::trunc(value); }

double IntPower(double base, int exponent)
{
    long long n = exponent;
    const bool negative = n < 0;
    if (negative)
        n = -n;
    double result = 1.0;
    double factor = base;
    while (n != 0) {
        if (n & 1)
            result *= factor;
        factor *= factor;
        n >>= 1;
    }
    return negative ? 1.0 / result : result;
}

double RoundTo(double value, int digit)
{
    const double factor = IntPower(10.0, digit);
    return static_cast<double>(Round(value / factor)) * factor;
}

int64_t Div(int64_t dividend, int64_t divisor)
{
    if (divisor == 0)
        throw EDivByZero();
    if (dividend == std::numeric_limits<int64_t>::min() && divisor == -1)
        throw EIntOverflow();
    return dividend / divisor;
}

int64_t Mod(int64_t dividend, int64_t divisor)
{
    if (divisor == 0)
        throw EDivByZero();
    if (divisor == -1)
        return 0;
    return dividend % divisor;
}

int32_t Div(int32_t dividend, int32_t divisor)
{
    return static_cast<int32_t>(CheckedInt32(Div(int64_t {dividend}, int64_t {divisor})));
}

int32_t Mod(int32_t dividend, int32_t divisor)
{
    return static_cast<int32_t>(Mod(int64_t {dividend}, int64_t {divisor}));
}

int64_t CheckedAdd(int64_t a, int64_t b)
{
    int64_t result;
    if (__builtin_add_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

int64_t CheckedSub(int64_t a, int64_t b)
{
    int64_t result;
    if (__builtin_sub_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

int64_t CheckedMul(int64_t a, int64_t b)
{
    int64_t result;
    if (__builtin_mul_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

int32_t CheckedInt32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw EIntOverflow();
    return static_cast<int32_t>(value);
}

} // namespace vitralo

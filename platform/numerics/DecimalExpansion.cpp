#include "platform/numerics/DecimalExpansion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vitralo {

namespace {

void StripTrailingZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

TDecimalExpansion TDecimalExpansion::Of(double value)
{
    TDecimalExpansion result;
    result.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0.0 || !std::isfinite(value))
        return result;

    // With as many decimals as the value has binary fraction bits, the C
    // library prints the value exactly.
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    const int decimals = std::max(0, 53 - binaryExponent);
    std::vector<char> buffer(static_cast<size_t>(decimals) + 400);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);

    std::string all;
    int integerDigits = -1;
    for (const char* p = buffer.data(); *p != 0; ++p) {
        if (*p >= '0' && *p <= '9')
            all.push_back(*p);
        else if (integerDigits < 0)
            integerDigits = static_cast<int>(all.size()); // the decimal mark, whatever the C locale
    }
    if (integerDigits < 0)
        integerDigits = static_cast<int>(all.size());

    const size_t firstNonZero = all.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return result;
    result.digits = all.substr(firstNonZero);
    result.exponent = integerDigits - static_cast<int>(firstNonZero);
    StripTrailingZeros(result.digits);
    return result;
}

void TDecimalExpansion::RoundToSignificant(int count)
{
    if (static_cast<int>(digits.size()) <= count)
        return;
    if (count < 0) {
        digits.clear();
        return;
    }
    const bool up = digits[static_cast<size_t>(count)] >= '5';
    digits.resize(static_cast<size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
            digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    StripTrailingZeros(digits);
}

void TDecimalExpansion::RoundToDecimals(int count)
{
    if (IsZero())
        return;
    RoundToSignificant(exponent + count);
}

} // namespace vitralo

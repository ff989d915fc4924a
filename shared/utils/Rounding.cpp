#include "shared/utils/Rounding.h"

#include "platform/numerics/DelphiMath.h"
#include "platform/numerics/NumericErrors.h"

namespace vitralo {

int64_t SafeRoundSingle(float value) { return SafeRoundDouble(static_cast<double>(value)); }

int64_t SafeRoundDouble(double value)
{
    try {
        return Round(value);
    } catch (const ENumericError&) {
        return 0;
    }
}

double RoundToPower10(int8_t n, double x)
{
    const double p = IntPower(10.0, n);
    if (x >= 0)
        return p * Int(x / p + 0.5);
    return p * Int(x / p - 0.5);
}

double RoundTwoStep(int n, double x)
{
    if (n < -36 || n > 37)
        throw ERangeError(QStringLiteral("Range check error"));
    return RoundToPower10(static_cast<int8_t>(n), RoundToPower10(static_cast<int8_t>(n - 1), x));
}

int64_t TruncTolerant(double x) { return Trunc(RoundTwoStep(-10, x)); }

int64_t RoundTwoStepToInt(double x) { return Trunc(RoundTo(RoundTo(x, -1), 0)); }

} // namespace vitralo

#include "shared/graphics/GraphicsRounding.h"

#include "platform/numerics/DelphiMath.h"
#include "platform/numerics/NumericErrors.h"

#include <limits>

namespace vitralo::graphics {

std::int64_t safeRound(double x)
{
    try {
        return Round(x);
    } catch (const ENumericError&) {
        return 0;
    }
}

int nearInt(double x)
{
    const std::int64_t value = safeRound(x);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    return static_cast<int>(value);
}

std::int64_t roundTwoStepToInt(double x)
{
    return Trunc(RoundTo(RoundTo(x, -1), 0));
}

std::int64_t truncTolerant(double x)
{
    return Trunc(RoundTo(RoundTo(x, -11), -10));
}

}  // namespace vitralo::graphics

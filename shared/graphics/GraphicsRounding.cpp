#include "shared/graphics/GraphicsRounding.h"

#include "platform/numerics/NumericErrors.h"
#include "shared/utils/Rounding.h"

#include <limits>

namespace vitralo::graphics {

int nearInt(double x)
{
    const std::int64_t value = SafeRoundDouble(x);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw ERangeError(QStringLiteral("Range check error"));
    return static_cast<int>(value);
}

} // namespace vitralo::graphics

#pragma once

#include <cstdint>
#include <vector>

namespace vitralo {

// A point of a drawing kept in single precision, as drawings store them.
struct TPointF {
    float X = 0;
    float Y = 0;
};

// A point in whole device units.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

using TArrayOfTPointF = std::vector<TPointF>;
using TArrayOfTPoint = std::vector<TPoint>;

} // namespace vitralo

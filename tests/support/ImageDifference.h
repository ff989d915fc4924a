#pragma once

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace vitralo::testing {

// Where two pictures differ: the bounding rectangle of the differing pixels
// (empty when none), and the largest difference of grey between two of them.
struct ImageDifference {
    QRect where;
    int contrast = 0;
};

inline ImageDifference Difference(const QImage& a, const QImage& b)
{
    ImageDifference differs;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                differs.where |= QRect(x, y, 1, 1);
                differs.contrast = std::max(differs.contrast, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
            }
    return differs;
}

// A grid or list shows at a glance that it has the keyboard: with it, its
// picture differs from the one without it by at least this many grey levels.
constexpr int VisibleContrast = 96;

} // namespace vitralo::testing

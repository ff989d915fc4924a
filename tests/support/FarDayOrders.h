#pragma once

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace vitralo::testing {

// Orders A to G for filters with a far bound, by their moment: at the first
// days the program knows (30.12.1899 to 01.01.1900), on 14.12.2026 at its
// start and late, the next morning, and at the end of the last day there is.
inline std::vector<std::pair<QString, QDateTime>> FarDayOrders()
{
    return {
        {"A", {{1899, 12, 30}, {0, 0}}},
        {"B", {{1899, 12, 31}, {8, 0}}},
        {"C", {{1900, 1, 1}, {0, 0}}},
        {"D", {{2026, 12, 14}, {0, 0}}},
        {"E", {{2026, 12, 14}, {23, 30}}},
        {"F", {{2026, 12, 15}, {8, 0}}},
        {"G", {{9999, 12, 31}, {23, 59, 59}}},
    };
}

} // namespace vitralo::testing

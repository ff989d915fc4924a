#include "shared/controls/grid/GridCellText.h"

#include <gtest/gtest.h>

namespace vitralo {
namespace {

TEST(GridCellText, LineBreaksBecomeCommas)
{
    EXPECT_EQ(OneLineCellText("a\r\nb\nc"), "a, b, c");
    EXPECT_EQ(OneLineCellText("a\r\n\r\nb"), "a, , b");
    EXPECT_EQ(OneLineCellText("plain"), "plain");
}

TEST(GridCellText, OriginFollowsTheAlignment)
{
    const QRect cell(10, 20, 100, 18); // right edge 110, bottom 38 (exclusive)
    EXPECT_EQ(CellTextOrigin(cell, Qt::AlignLeft, 40, 13), QPoint(12, 22));
    EXPECT_EQ(CellTextOrigin(cell, Qt::AlignRight | Qt::AlignVCenter, 40, 13), QPoint(67, 22));
    // The text's middle on the cell's middle.
    EXPECT_EQ(CellTextOrigin(cell, Qt::AlignHCenter, 40, 13), QPoint(40, 22));
    EXPECT_EQ(CellTextOrigin(QRect(0, 0, 11, 3), Qt::AlignHCenter, 4, 2), QPoint(3, 0));
}

} // namespace
} // namespace vitralo

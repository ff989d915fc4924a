#include "platform/numerics/DelphiMath.h"
#include "platform/numerics/NumericErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vitralo;

TEST(DelphiMath, RoundSendsHalvesToTheEvenNeighbour)
{
    const struct {
        double value;
        int64_t expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {-7.6, -8},
        {1e15 + 0.5, 1000000000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(DelphiMath, TruncCeilFloorAndFrac)
{
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Ceil(-2.1), -2);
    EXPECT_EQ(Floor(-2.1), -3);
    EXPECT_DOUBLE_EQ(Int(-3.75), -3.0);
    EXPECT_DOUBLE_EQ(Frac(-3.75), -0.75);
}

TEST(DelphiMath, IntegerConversionsRaiseInsteadOfWrapping)
{
    const double bad[] = {std::nan(""), INFINITY, -INFINITY, 9.3e18, -9.3e18};
    for (double value : bad) {
        EXPECT_THROW(Round(value), EInvalidOp) << value;
        EXPECT_THROW(Trunc(value), EInvalidOp) << value;
    }
    EXPECT_EQ(Trunc(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
}

TEST(DelphiMath, DivAndModTruncateTowardZero)
{
    EXPECT_EQ(Div(int64_t {7}, int64_t {2}), 3);
    EXPECT_EQ(Div(int64_t {-7}, int64_t {2}), -3);
    EXPECT_EQ(Mod(int64_t {-7}, int64_t {2}), -1);
    EXPECT_EQ(Mod(int64_t {7}, int64_t {-2}), 1);
    EXPECT_EQ(Div(int32_t {-9}, int32_t {4}), -2);
    EXPECT_EQ(Mod(std::numeric_limits<int64_t>::min(), int64_t {-1}), 0);
}

TEST(DelphiMath, IntegerHelpersNeverDivideByZeroOrOverflowSilently)
{
    EXPECT_THROW(Div(int64_t {1}, int64_t {0}), EDivByZero);
    EXPECT_THROW(Mod(int64_t {1}, int64_t {0}), EDivByZero);
    EXPECT_THROW(Div(int32_t {1}, int32_t {0}), EDivByZero);
    EXPECT_THROW(Div(std::numeric_limits<int64_t>::min(), int64_t {-1}), EIntOverflow);
    EXPECT_THROW(Div(std::numeric_limits<int32_t>::min(), int32_t {-1}), EIntOverflow);
    EXPECT_THROW(CheckedAdd(std::numeric_limits<int64_t>::max(), 1), EIntOverflow);
    EXPECT_THROW(CheckedSub(std::numeric_limits<int64_t>::min(), 1), EIntOverflow);
    EXPECT_THROW(CheckedMul(int64_t {1} << 40, int64_t {1} << 40), EIntOverflow);
    EXPECT_THROW(CheckedInt32(int64_t {1} << 31), EIntOverflow);
    EXPECT_EQ(CheckedInt32(-(int64_t {1} << 31)), std::numeric_limits<int32_t>::min());
}

TEST(DelphiMath, RoundToUsesPowersOfTenWithHalvesToEven)
{
    EXPECT_DOUBLE_EQ(RoundTo(1234.0, 2), 1200.0);
    EXPECT_DOUBLE_EQ(RoundTo(1250.0, 2), 1200.0);
    EXPECT_DOUBLE_EQ(RoundTo(1350.0, 2), 1400.0);
    EXPECT_DOUBLE_EQ(RoundTo(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(IntPower(10.0, -2), 0.01);
    EXPECT_DOUBLE_EQ(IntPower(10.0, 3), 1000.0);
}

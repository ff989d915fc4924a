#include "shared/utils/NumberText.h"
#include "platform/numerics/NumericErrors.h"
#include "shared/utils/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vitralo;

TEST(NumberText, IntegerAndFloatTextTests)
{
    ScopedDecimalSeparator comma(u',');
    EXPECT_TRUE(IsIntegerText("12"));
    EXPECT_FALSE(IsIntegerText("12a"));
    EXPECT_FALSE(IsIntegerText(""));
    EXPECT_TRUE(IsFloatText("1,5"));
    EXPECT_FALSE(IsFloatText("1.5"));
    EXPECT_FALSE(IsFloatText(""));
    EXPECT_TRUE(IsFloatTextDot("1.5"));
    EXPECT_DOUBLE_EQ(TextToFloatOr("x", 4.5), 4.5);
}

TEST(NumberText, DotTextIsReadWhateverTheProgramSeparator)
{
    {
        ScopedDecimalSeparator comma(u',');
        EXPECT_DOUBLE_EQ(DotTextToFloat("1.5"), 1.5);
        EXPECT_DOUBLE_EQ(DotTextToFloat("1,5"), 1.5); // the comma already is the separator
    }
    ScopedDecimalSeparator dot(u'.');
    EXPECT_DOUBLE_EQ(DotTextToFloat("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(DotTextToFloat("1,5"), 0.0);
    EXPECT_DOUBLE_EQ(DotTextToFloatOr("abc", -1), -1.0);
}

TEST(NumberText, FloatToTextSepWritesTheGivenSeparator)
{
    for (QChar program : {QChar(u','), QChar(u'.')}) {
        ScopedDecimalSeparator scoped(program);
        EXPECT_EQ(FloatToTextSep(u'.', 2.5), "2.5");
        EXPECT_EQ(FloatToTextSep(u',', 2.5), "2,5");
    }
}

TEST(NumberText, AnySeparatorRefusesThousandsSeparators)
{
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    TFormatSettings dot;
    dot.DecimalSeparator = u'.';
    EXPECT_DOUBLE_EQ(TextToFloatAnySep("1.5", comma), 1.5);
    EXPECT_DOUBLE_EQ(TextToFloatAnySep("1,5", dot), 1.5);
    EXPECT_THROW(TextToFloatAnySep("1.234,5", comma), EConvertError);
    EXPECT_THROW(TextToFloatAnySep("", dot), EConvertError);
    EXPECT_DOUBLE_EQ(TextToFloatAnySepOr("1.234,5", comma, 9), 9.0);
}

TEST(Rounding, SafeRoundGivesZeroForWhatDoesNotFit)
{
    EXPECT_EQ(SafeRoundDouble(2.5), 2);
    EXPECT_EQ(SafeRoundDouble(3.5), 4);
    EXPECT_EQ(SafeRoundDouble(-2.5), -2);
    EXPECT_EQ(SafeRoundSingle(1.5f), 2);
    EXPECT_EQ(SafeRoundDouble(std::nan("")), 0);
    EXPECT_EQ(SafeRoundDouble(1e30), 0);
    EXPECT_EQ(SafeRoundSingle(std::numeric_limits<float>::infinity()), 0);
}

TEST(Rounding, PowersOfTenRoundHalvesAwayFromZero)
{
    const struct {
        int n;
        double x;
        double expected;
    } cases[] = {
        {0, 2.5, 3},
        {0, -2.5, -3},
        {0, 0.5, 1},
        {0, -0.5, -1},
        {1, 15, 20},
        {1, 14, 10},
        {-1, 0.25, 0.3},
        {2, 1250, 1300},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToPower10(static_cast<int8_t>(c.n), c.x), c.expected) << c.n << " " << c.x;
}

TEST(Rounding, TruncTolerantForgivesAHairBelowAWholeNumber)
{
    const struct {
        double x;
        int64_t expected;
    } cases[] = {
        {3 - 1e-11, 3},
        {2.9999, 2},
        {-1.5, -1},
        {7.0, 7},
        {0.1 + 0.2 + 0.7, 1},
        {-3 + 1e-11, -3},
        {2.99999999, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncTolerant(c.x), c.expected) << c.x;
}

TEST(Rounding, RangeAndOverflowAreReported)
{
    EXPECT_NO_THROW(RoundTwoStep(-36, 1.0));
    EXPECT_NO_THROW(RoundTwoStep(37, 1.0));
    EXPECT_THROW(RoundTwoStep(-37, 1.0), ERangeError);
    EXPECT_THROW(RoundTwoStep(38, 1.0), ERangeError);
    EXPECT_THROW(TruncTolerant(1e300), EInvalidOp);
    EXPECT_THROW(RoundTwoStepToInt(std::nan("")), EInvalidOp);
}

TEST(Rounding, RoundTwoStepToIntRoundsToTenthsThenHalvesToEven)
{
    EXPECT_EQ(RoundTwoStepToInt(2.45), 2); // 2.4 after the first step (24.5 to even)
    EXPECT_EQ(RoundTwoStepToInt(2.5), 2);
    EXPECT_EQ(RoundTwoStepToInt(3.5), 4);
    EXPECT_EQ(RoundTwoStepToInt(2.96), 3); // 3.0 after the first step
    EXPECT_EQ(RoundTwoStepToInt(2.44), 2);
    EXPECT_EQ(RoundTwoStepToInt(-2.46), -2); // -2.5, then even
    EXPECT_EQ(RoundTwoStepToInt(7.96), 8);
}

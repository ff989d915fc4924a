#include "platform/numerics/FloatText.h"
#include "platform/numerics/IntText.h"
#include "platform/numerics/NumericErrors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vitralo;

namespace {

TFormatSettings Settings(QChar decimal, QChar thousands = u',')
{
    TFormatSettings settings;
    settings.DecimalSeparator = decimal;
    settings.ThousandSeparator = thousands;
    return settings;
}

} // namespace

TEST(FloatText, FloatToStrGivesTheGeneralFormOfTheOriginal)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.1, "0.1"},
        {1e-5, "1E-5"},
        {0.0001, "0.0001"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {123456789012345678.0, "1.23456789012346E17"},
        {-0.0, "0"},
        {0.0, "0"},
        {2.5, "2.5"},
        {-1.5e-7, "-1.5E-7"},
        {1e100, "1E100"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {1234567.125, "1234567.125"},
        {std::nan(""), "NAN"},
        {-INFINITY, "-INF"},
    };
    const TFormatSettings dot = Settings(u'.');
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value, dot), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(FloatText, FloatToStrUsesTheProgramDecimalSeparator)
{
    ScopedDecimalSeparator comma(u',');
    EXPECT_EQ(FloatToStr(2.5), "2,5");
    EXPECT_EQ(FloatToStr(1.5e-7), "1,5E-7");
}

TEST(FloatText, FormatFloatPatternsRoundHalvesAwayFromZeroOnTheExactValue)
{
    const struct {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.5, "1"},
        {"0", 1.5, "2"},
        {"0", -0.4, "0"}, // never "-0"
        {"0.00", 0.125, "0.13"}, // an exact half
        {"0.00", 1.005, "1.00"}, // 1.005 is 1.00499999... as a double
        {"0.00", 2.675, "2.67"}, // likewise below the half
        {"0.00", -0.001, "0.00"},
        {"0.0", 0.25, "0.3"},
        {"0.0", -0.25, "-0.3"},
        {"0.000", 0.0005, "0.001"},
        {"0.##", 0.96, "0.96"},
        {"0.##", 2.0, "2"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 1.995, "2"},
        {"0.#", 0.05, "0.1"},
        {"#0.00", 3.14159, "3.14"},
        {".00", 0.5, ".50"},
        {".000", 12.0625, "12.063"},
        {"#,##0", 1234567.0, "1,234,567"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0", -1234.5, "-1,235"},
        {"#,###,##0", 12.0, "12"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"00", 5.0, "05"},
        {"000.0", -1.25, "-001.3"},
        {"#", 0.0, ""},
        {"0.00 \"mp\"", 1.234, "1.23 mp"},
        {"0;(0);'zero'", -5.0, "(5)"},
        {"0;(0);'zero'", 0.2, "zero"},
        {"0.00E+00", 12345.0, "1.23E+04"},
        {"0.0E-0", 0.00012, "1.2E-4"},
        {"", 0.1, "0.1"},
    };
    const TFormatSettings dot = Settings(u'.', u',');
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.format), c.value, dot), QString::fromLatin1(c.expected))
            << c.format << " " << c.value;
}

TEST(FloatText, FormatFloatUsesTheProgramSeparators)
{
    ScopedDecimalSeparator comma(u',');
    const QChar oldThousands = ProgramFormat().ThousandSeparator;
    SetThousandSeparator(u'.');
    EXPECT_EQ(FormatFloat("0.##", 0.96), "0,96");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
    SetThousandSeparator(oldThousands);
}

TEST(FloatText, StrToFloatReadsTheOriginalForms)
{
    const TFormatSettings comma = Settings(u',');
    const struct {
        const char* text;
        bool valid;
        double expected;
    } cases[] = {
        {"1,5", true, 1.5},
        {" -2,25 ", true, -2.25},
        {"+3", true, 3.0},
        {",5", true, 0.5},
        {"5,", true, 5.0},
        {"1E3", true, 1000.0},
        {"1,5e-2", true, 0.015},
        {"1.5", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"1,2,3", false, 0},
        {"1.234,5", false, 0},
        {"1E", false, 0},
        {"-", false, 0},
        {"1e999", false, 0},
        {"1e-999", true, 0.0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromLatin1(c.text), value, comma), c.valid) << c.text;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
        }
    }
    EXPECT_THROW(StrToFloat("x", comma), EConvertError);
    try {
        StrToFloat("12a", comma);
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'12a' is not a valid floating point value");
    }
    EXPECT_DOUBLE_EQ(StrToFloatDef("bad", 7.5, comma), 7.5);
}

TEST(FloatText, FloatToStrAndStrToFloatRoundTrip)
{
    const TFormatSettings dot = Settings(u'.');
    for (double value : {0.1, 1.0 / 7.0, 123.456, -9.87654321e-12, 4.5e22})
        EXPECT_NEAR(StrToFloat(FloatToStr(value, dot), dot), value, std::fabs(value) * 1e-14);
}

TEST(IntText, IntegersAreReadStrictlyAndNeverWrap)
{
    const struct {
        const char* text;
        bool valid;
        int32_t expected;
    } cases[] = {
        {"12", true, 12},
        {"  -7", true, -7},
        {"+5", true, 5},
        {"$1F", true, 31},
        {"0x10", true, 16},
        {"-2147483648", true, INT32_MIN},
        {"12a", false, 0},
        {"", false, 0},
        {"12 ", false, 0},
        {"1.0", false, 0},
        {"2147483648", false, 0},
        {"-", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = -99;
        EXPECT_EQ(TryStrToInt(QString::fromLatin1(c.text), value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.expected) << c.text;
        }
    }
    int64_t wide = 0;
    EXPECT_TRUE(TryStrToInt64("-9223372036854775808", wide));
    EXPECT_EQ(wide, INT64_MIN);
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", wide));
    EXPECT_THROW(StrToInt("x"), EConvertError);
    EXPECT_EQ(StrToIntDef("x", 4), 4);
}

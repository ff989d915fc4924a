#include "platform/numerics/DateTime.h"
#include "platform/numerics/NumericErrors.h"

#include <gtest/gtest.h>

using namespace vitralo;

TEST(DateTime, DaysCountFromTheEndOf1899)
{
    EXPECT_DOUBLE_EQ(QDateToDateTime(QDate(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(QDateToDateTime(QDate(1900, 1, 1)), 2.0);
    EXPECT_DOUBLE_EQ(QDateToDateTime(QDate(2024, 2, 29)), 45351.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_THROW(EncodeDate(2023, 2, 29), ERangeError);
}

TEST(DateTime, TheFractionIsTheTimeOfDayAlsoBeforeTheEpoch)
{
    const QDateTime morning(QDate(2024, 3, 1), QTime(6, 0), Qt::LocalTime);
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(morning), 45352.25);
    EXPECT_EQ(DateTimeToQDateTime(45352.25), morning);

    const QDateTime before(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime);
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(before), -1.25);
    EXPECT_EQ(DateTimeToQDateTime(-1.25), before);
}

TEST(DateTime, DecodingRoundsToTheMillisecond)
{
    const double almostMidnight = 45352.0 + (86400000.0 - 0.4) / 86400000.0;
    EXPECT_EQ(DateTimeToQDateTime(almostMidnight), QDateTime(QDate(2024, 3, 2), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(DateTimeToQTime(0.5 + 0.4 / 86400000.0), QTime(12, 0));
    EXPECT_DOUBLE_EQ(DateOf(45352.75), 45352.0);
    EXPECT_DOUBLE_EQ(TimeOf(45352.75), 0.75);
    EXPECT_THROW(DateTimeToQDate(std::numeric_limits<double>::quiet_NaN()), ERangeError);
}

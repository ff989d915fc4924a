#include "platform/clock/Clock.h"
#include "platform/numerics/DateTime.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

using namespace vitralo;

TEST(Clock, SystemClockSleepsOnAMonotonicClock)
{
    TSystemClock clock;
    const int64_t start = clock.NowMs();
    clock.Sleep(20);
    EXPECT_GE(clock.NowMs() - start, 20);
}

TEST(Clock, FakeClockIsCurrentWhileItLivesAndRecordsPauses)
{
    IClock* before = &CurrentClock();
    {
        FakeClock fake;
        int calls = 0;
        fake.OnSleep = [&](int count) { calls = count; };
        EXPECT_EQ(&CurrentClock(), &fake);
        const int64_t start = CurrentClock().NowMs();
        CurrentClock().Sleep(1000);
        CurrentClock().Sleep(300);
        EXPECT_EQ(CurrentClock().NowMs() - start, 1300);
        EXPECT_EQ(fake.Sleeps(), (std::vector<int> {1000, 300}));
        EXPECT_EQ(fake.TotalSleptMs(), 1300);
        EXPECT_EQ(calls, 2);
    }
    EXPECT_EQ(&CurrentClock(), before);
}

TEST(Clock, NowAndDateComeFromTheCurrentClock)
{
    FakeClock fake;
    fake.SetCurrentDateTime(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30)));
    EXPECT_EQ(DateTimeToQDate(Date()), QDate(2026, 2, 28));
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2026, 2, 28));
    EXPECT_EQ(DateTimeToQDateTime(Now()).time().toString("hh:mm:ss"), "23:59:30");
    fake.SetCurrentDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 5)));
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2026, 3, 1)) << "today follows the clock across midnight";
}

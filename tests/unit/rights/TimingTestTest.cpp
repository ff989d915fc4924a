#include "app/rights/TimingTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace vitralo::testing {
namespace {

TEST(TimingTest, ThePanesAreTheSameAtEveryRunAndWithinTheirRange)
{
    const std::vector<TPiesaTest> piese = PieseTestTimp();
    ASSERT_EQ(piese.size(), 200u);
    const std::vector<TPiesaTest> again = PieseTestTimp();
    for (size_t i = 0; i < piese.size(); ++i) {
        EXPECT_EQ(piese[i].X, again[i].X);
        EXPECT_EQ(piese[i].Y, again[i].Y);
        EXPECT_GE(piese[i].X, 500);
        EXPECT_LE(piese[i].X, 1499);
        EXPECT_GE(piese[i].Y, 500);
        EXPECT_LE(piese[i].Y, 1499);
    }
    // x1 = 1000 * 134775813 + 1 mod 2^32 = 1631826825; its draw below 1000 is 379.
    EXPECT_EQ(piese[0].X, 879);
}

TEST(TimingTest, ProposedTimeFromTheCountedCalls)
{
    const struct {
        std::int64_t suma;
        std::int64_t apeluri;
        std::optional<int> expected;
    } cases[] = {
        {48000 * 3, 3, 10000},
        {0, 0, std::nullopt}, // nothing counted: no proposal, no division by zero
        {5, 0, std::nullopt},
        {1, 10, std::numeric_limits<int>::max()}, // kept within 32 bits
        {std::numeric_limits<std::int64_t>::max(), 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimpOptimPropus(c.suma, c.apeluri), c.expected) << c.suma << "/" << c.apeluri;
    EXPECT_EQ(MesajTimpOptim(10000),
        QStringLiteral("Timp optim pentru o coala: 10000 ms\rOptimizarea este mai buna pentru timpi mai mari.\r"
                       "Puteti incerca chiar si valori de 5 sau 10 ori mai mari."));
}

} // namespace
} // namespace vitralo::testing

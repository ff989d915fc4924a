#include "datamodel/executed/ExecutedOrders.h"

#include <gtest/gtest.h>

namespace vitralo::testing {

TEST(ExecutedMonths, FifteenMonthsUpToTodaySortedAsText)
{
    const QStringList luni = LuniPanaAzi(QDate(2023, 3, 17), QDate(2024, 5, 2));
    ASSERT_EQ(luni.size(), 15);
    EXPECT_EQ(luni.front(), "01.2024");
    EXPECT_EQ(luni[1], "02.2024");
    EXPECT_TRUE(luni.contains("03.2023"));
    EXPECT_TRUE(luni.contains("12.2023"));
    EXPECT_EQ(luni.back(), "12.2023");
    EXPECT_FALSE(luni.contains("06.2024"));

    EXPECT_EQ(LuniPanaAzi(QDate(2024, 5, 31), QDate(2024, 5, 1)), QStringList {"05.2024"});
    EXPECT_TRUE(LuniPanaAzi(QDate(2024, 6, 1), QDate(2024, 5, 1)).isEmpty());
}

TEST(ExecutedMonths, MonthTextGivesItsRange)
{
    const auto dec = IntervalulLunii("12.2023");
    ASSERT_TRUE(dec);
    EXPECT_EQ(dec->first, QDate(2023, 12, 1));
    EXPECT_EQ(dec->second, QDate(2024, 1, 1));
    for (const char* bad : {"", "13.2023", "1.2023", "12-2023", "ab.cdef", "12.2023.1"})
        EXPECT_FALSE(IntervalulLunii(QString::fromLatin1(bad))) << bad;
}

TEST(ExecutedLoss, OneMonthOfOneCodeSummedIntoOneLine)
{
    std::vector<TTip> tipuri;
    // Two optimisations of the same code: 1,000,000 mm2 with 10 % loss and 5 % offcuts.
    AdaugaLaPierdereaLunii(tipuri, "G4", "Float 4", 600000, 10.0, 5.0);
    AdaugaLaPierdereaLunii(tipuri, "G6", "Float 6", 0, 0.0, 0.0);
    AdaugaLaPierdereaLunii(tipuri, "G4", "Float 4", 400000, 10.0, 5.0);
    CalculeazaPierdereaMedie(tipuri);
    ASSERT_EQ(tipuri.size(), 2U);
    EXPECT_EQ(tipuri[0].SupUtil, 850000);
    EXPECT_EQ(tipuri[0].SupPierd, 100000);
    // A code with no area shows no loss rather than dividing by zero.
    EXPECT_EQ(MesajPierdereMedie(tipuri), "10.53%  G4  Float 4\r0.00%  G6  Float 6\r");
}

TEST(ExecutedLoss, AreaOfAnOptimisationIsItsUsedSheetsAndOffcuts)
{
    TGeamOpti geam;
    geam.Cod = "G4";
    geam.Denumire = "Float 4";
    geam.vPierdere = 10.0;
    geam.Opti.resize(2);
    geam.Opti[0].X = 1000;
    geam.Opti[0].Y = 600;
    geam.Opti[1].X = 500;
    geam.Opti[1].Y = 800;
    std::vector<TTip> tipuri;
    AdaugaLaPierdereaLunii(tipuri, geam);
    ASSERT_EQ(tipuri.size(), 1U);
    EXPECT_EQ(tipuri[0].SupPierd, 100000);
    EXPECT_EQ(tipuri[0].SupUtil, 900000);
}

TEST(ExecutedLoss, HalvesGoToTheEvenNeighbour)
{
    std::vector<TTip> tipuri;
    AdaugaLaPierdereaLunii(tipuri, "G", "", 5, 50.0, 0.0); // 2.5 and 2.5
    EXPECT_EQ(tipuri[0].SupPierd, 2);
    EXPECT_EQ(tipuri[0].SupUtil, 2);
}

} // namespace vitralo::testing

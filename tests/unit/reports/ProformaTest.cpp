#include "app/reports/Proforma.h"
#include "support/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace vitralo {
namespace {

TEST(Proforma, PricesMatchingLinesAndLeavesTheOthersAsTheyWere)
{
    auto types = testing::MakeReportTable("Termopane",
        {"Denumire", "Pret:f", "Valuta", "AdausProcentFormaNereg:f", "AdausFixFormaNereg:f", "SuprafataMinima:f",
            "CodGeam1", "CodGeam2", "CodGeam3", "CodDist1", "CodDist2"},
        {"4-16-4|100|EUR|10|5|0.3|G4|G4||D16|", "6-16-4|80|RON|0|0|0|G6|G4||D16|"});
    auto panes = testing::MakeReportTable("DimNeexec",
        {"Fisier", "X:i", "Y:i", "NrBuc:i", "FormaNereg", "CodGeam1", "CodGeam2", "CodGeam3", "CodDist1", "CodDist2",
            "SupPtPret:f", "Pret:f", "Valuta"},
        {"A|1000|500|2||G4|G4||D16||||", "A|400|500|1|X|G4|G4||D16||||", "A|1000|500|1||G4|G6||D16||7|9|USD",
            "A|0|500|1||G6|G4||D16||||"});
    panes->SetRecNo(3);

    EXPECT_EQ(AplicaPreturiProforma(*panes, *types), 2);
    EXPECT_EQ(panes->RecNo(), 3);

    struct Line {
        double area;
        double price;
        const char* currency;
    };
    const Line expected[] = {
        {1.0, 100.0, "EUR"}, // 2 x 0.5 m2 at 100
        {0.3, 0.3 * 110 + 5, "EUR"}, // billed at the minimum, irregular: +10 % and +5
        {7, 9, "USD"}, // no matching type: unchanged
        {0, 0, ""}, // no area: no valid price, unchanged
    };
    panes->First();
    for (const Line& line : expected) {
        SCOPED_TRACE(panes->RecNo());
        EXPECT_NEAR(panes->FieldByName("SupPtPret").AsFloat(), line.area, 1e-9);
        EXPECT_NEAR(panes->FieldByName("Pret").AsFloat(), line.price, 1e-9);
        EXPECT_EQ(panes->FieldByName("Valuta").AsString(), line.currency);
        panes->Next();
    }
}

// A view ordered by the price: each priced line moves, and still every line
// is priced once.
TEST(Proforma, LinesMovingInAViewSortedByThePriceAreEachPricedOnce)
{
    auto types = testing::MakeReportTable("Termopane",
        {"Denumire", "Pret:f", "Valuta", "AdausProcentFormaNereg:f", "AdausFixFormaNereg:f", "SuprafataMinima:f",
            "CodGeam1", "CodGeam2", "CodGeam3", "CodDist1", "CodDist2"},
        {"4-16-4|100|EUR|0|0|0|G4|G4||D16|"});
    auto panes = testing::MakeReportTable("DimNeexec",
        {"Fisier", "X:i", "Y:i", "NrBuc:i", "FormaNereg", "CodGeam1", "CodGeam2", "CodGeam3", "CodDist1", "CodDist2",
            "SupPtPret:f", "Pret:f", "Valuta"},
        {"A|1000|1000|1||G4|G4||D16||||", "B|1000|1000|2||G4|G4||D16||||", "C|1000|1000|3||G4|G4||D16||||"});
    panes->SetIndexFieldNames("Pret");
    panes->Last();

    EXPECT_EQ(AplicaPreturiProforma(*panes, *types), 3);
    EXPECT_EQ(panes->FieldByName("Fisier").AsString(), "C") << "back on its line";
    QStringList prices;
    for (panes->First(); !panes->Eof(); panes->Next())
        prices << panes->FieldByName("Fisier").AsString() + "=" + panes->FieldByName("Pret").AsString();
    EXPECT_EQ(prices, QStringList({"A=100", "B=200", "C=300"}));
}

} // namespace
} // namespace vitralo

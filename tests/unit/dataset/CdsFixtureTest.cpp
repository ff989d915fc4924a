#include "support/CdsFixture.h"
#include "platform/dataset/DataSetError.h"
#include "support/DataSetTestSupport.h"

#include <gtest/gtest.h>

using namespace vitralo;
using vitralo::testing::Column;
using vitralo::testing::FillFromDescription;

TEST(CdsFixture, DescriptionBuildsTheTable)
{
    TMemDataSet table;
    FillFromDescription(table, R"(
# orders
field Cod WideString 10 required
field Nr ftInteger
field Pret Float
field Data DateTime
field Poza Blob
field Obs WideMemo
index ByNr Nr descending
index Key Cod unique caseinsensitive
row A1 | 5 | 2.5 | 2024-03-01 10:30:00 | 0x00ff | "  two  words "
row B\|2 | \N | -1 | 2024-03-02
row C3
)");
    ASSERT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(Column(table, "Cod"), QStringList({"A1", "B|2", "C3"}));
    EXPECT_EQ(Column(table, "Nr"), QStringList({"5", "<null>", "<null>"}));
    EXPECT_EQ(table.FieldByName("Poza").AsBytes(), QByteArray("\x00\xff", 2));
    EXPECT_EQ(table.FieldByName("Obs").AsString(), "  two  words ");
    EXPECT_EQ(table.FieldByName("Data").AsQDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
    EXPECT_EQ(table.IndexDefs().size(), 2u);
    EXPECT_EQ(table.ChangeCount(), 0);
}

TEST(CdsFixture, MistakesNameTheLine)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"field A Strange", "Line 1: unknown field type 'Strange'"},
        {"field A Integer\nrow x", "Line 2: 'x' is not a valid integer value"},
        {"field A Integer\nrow 1 | 2", "Line 2: 2 values for 1 fields"},
        {"field A Integer\nindex I A weird", "Line 2: unknown index option 'weird'"},
        {"field A Integer\nfield a String", "Line 2: Duplicate field name 'a'"},
        {"colour red", "Line 1: unknown statement 'colour'"},
        {"field A Blob\nrow 0xZZ", "Line 2: invalid hex bytes '0xZZ'"},
    };
    for (const auto& c : cases) {
        TMemDataSet table;
        try {
            FillFromDescription(table, c.text);
            ADD_FAILURE() << c.text;
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

#include "platform/numerics/NumericErrors.h"
#include "platform/numerics/ProgramFormat.h"
#include "shared/product/CodeTexts.h"
#include "shared/product/DataFolders.h"
#include "shared/product/PasswordDigest.h"
#include "shared/product/ProductFormulas.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

using namespace vitralo;

TEST(DataFolders, SitUnderTheUsersDataHomeEndingWithSlash)
{
    // The test main points XDG_DATA_HOME at a temporary folder.
    const QString home = QDir::cleanPath(QString::fromLocal8Bit(std::getenv("XDG_DATA_HOME")));
    EXPECT_EQ(DataRoot5(), home + "/Korvant/Vitralo5/");
    EXPECT_EQ(DataDir5(), home + "/Korvant/Vitralo5/Date/");
    EXPECT_EQ(ReportsDir5(), home + "/Korvant/Vitralo5/Date/Rapoarte/");
    EXPECT_EQ(DataRoot4(), home + "/Korvant/Vitralo4/");
    EXPECT_EQ(DataDir4(), home + "/Korvant/Vitralo4/Date/");
    EXPECT_EQ(ReportsDir4(), home + "/Korvant/Vitralo4/Date/Rapoarte/");
    EXPECT_FALSE(QDir(DataRoot5()).exists()) << "no folder is created when the paths are built";
    EXPECT_TRUE(NumeProgram.isEmpty());
}

TEST(DataFolders, TrailingSlashOfTheDataHomeIsNotDoubled)
{
    EXPECT_EQ(DataFoldersIn("/home/u/.local/share/", "Vitralo5").reports,
        "/home/u/.local/share/Korvant/Vitralo5/Date/Rapoarte/");
}

TEST(DataFolders, UnresolvedDataHomeIsAnErrorNotTheFileSystemRoot)
{
    EXPECT_THROW(DataFoldersIn("", "Vitralo5"), EDataRootError);
    EXPECT_THROW(DataFoldersIn("relative/share", "Vitralo5"), EDataRootError);
}

TEST(CodeTexts, PaneAndFileCodesArePaddedAndLongNumbersWrittenWhole)
{
    EXPECT_EQ(PaneCodeText(123, 5, 1), "T000012300501");
    EXPECT_EQ(FileCodeText(123, 5), "F00001230005");
    EXPECT_EQ(PaneCodeText(0, 0, 0), "T000000000000");
    EXPECT_EQ(PaneCodeText(123456789, 1234, 123), "T1234567891234123");
    EXPECT_EQ(FileCodeText(2147483647, 12345), "F214748364712345");
    EXPECT_EQ(PaneCodeText(-5, 1, 1), "T-000000500101");
}

TEST(PaneLabelText, AreaKeepsAtMostTwoDecimalsWithTheProgramSeparator)
{
    {
        ScopedDecimalSeparator dot(u'.');
        EXPECT_EQ(PaneLabelText(3, 1200, 800, 0.96, 2), "03-1200x800-0.96mp-2buc.");
        EXPECT_EQ(PaneLabelText(1, 1000, 500, 0.5, 1), "01-1000x500-0.5mp-1buc.");
        EXPECT_EQ(PaneLabelText(12, 1000, 1000, 1.0, 4), "12-1000x1000-1mp-4buc.");
        EXPECT_EQ(PaneLabelText(123, 333, 333, 0.110889, 1), "123-333x333-0.11mp-1buc.");
        EXPECT_EQ(PaneLabelText(1, 125, 1000, 0.125, 1), "01-125x1000-0.13mp-1buc.");
    }
    ScopedDecimalSeparator comma(u',');
    EXPECT_EQ(PaneLabelText(3, 1200, 800, 0.96, 2), "03-1200x800-0,96mp-2buc.");
}

TEST(HashPasswordText, Sha512_256OfUtf8Bytes)
{
    // FIPS 180-4 examples.
    EXPECT_EQ(HashPasswordText("abc"), "53048e2681941ef99b2e29b76b4c7dabe4c2d0c634fc6d46e0e2f13107e7af23");
    EXPECT_EQ(HashPasswordText(""), "c672b8d1ef56ed28ab87c3622c5114069bdd3ad7b8f9737498d0c01ecef0967a");
    // Letters beyond ASCII are hashed as UTF-8, not UTF-16.
    EXPECT_EQ(HashPasswordText(QString::fromUtf8("ăâșț")),
        "2fe182c27ecf58f955e414f5a5ec0c74c0cb27328dac9b9241c2f5d7749d780b");
}

TEST(QuantityPerUnitCode, ByAreaPerimeterPieceAndExactCode)
{
    EXPECT_DOUBLE_EQ(QuantityPerUnitCode("S", 1000, 500, 10), 0.55);
    EXPECT_DOUBLE_EQ(QuantityPerUnitCode("P", 1000, 500, 0), 3.0);
    EXPECT_DOUBLE_EQ(QuantityPerUnitCode("P", 1000, 500, 10), 3.3);
    EXPECT_EQ(QuantityPerUnitCode("buc", 1000, 500, 10), 1.0);
    EXPECT_EQ(QuantityPerUnitCode("s", 1000, 500, 10), 0.0);
    EXPECT_EQ(QuantityPerUnitCode("BUC", 1000, 500, 10), 0.0);
    EXPECT_EQ(QuantityPerUnitCode("", 1000, 500, 10), 0.0);
}

TEST(ProductFormulas, QuantitiesOfTheConsumptionFunctions)
{
    EXPECT_DOUBLE_EQ(PriceWithTaxes(100, 10, 20, 5), 100 * 0.9 * 1.2 * 1.05);
    EXPECT_DOUBLE_EQ(AreaTimes(1000, 500, 4), 2.0);
    EXPECT_DOUBLE_EQ(PerimeterTimes(1000, 500, 2.5), 7.5);
    EXPECT_DOUBLE_EQ(PerimeterWithLoss(1000, 500, 100, 10), 2.9 * 1.1);
    EXPECT_EQ(PerimeterCount(1000, 500, 5), 15);
    // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4.
    EXPECT_EQ(PerimeterCount(250, 250, 2.5), 2);
    EXPECT_EQ(PerimeterCount(250, 250, 3.5), 4);
    EXPECT_EQ(CeilDiv(3, 7), 3);
    EXPECT_EQ(CeilDiv(3, 6), 2);
    EXPECT_EQ(CeilDiv(3, -7), -2);
    EXPECT_EQ(CeilDiv(5, 0), 0);
}

TEST(ProductFormulas, DivisionByZeroAndOverflowAreErrors)
{
    EXPECT_THROW(CeilDiv(0, 0), EInvalidOp);
    EXPECT_THROW(CeilDiv(0, 5), EInvalidOp);
    EXPECT_THROW(CeilDiv(1, 1e12), EIntOverflow);
    EXPECT_THROW(PerimeterCount(1000, 1000, 1e12), EIntOverflow);
}

TEST(PanePriceMinArea, BillsTheMinimumAreaAndIrregularSurcharges)
{
    const TPanePrice regular = PanePriceMinArea(300, 300, 2, false, 100, 0.5, 10, 20);
    EXPECT_TRUE(regular.Valid);
    EXPECT_DOUBLE_EQ(regular.BilledArea, 1.0);
    EXPECT_DOUBLE_EQ(regular.Value, 100.0);

    const TPanePrice irregular = PanePriceMinArea(300, 300, 2, true, 100, 0.5, 10, 20);
    EXPECT_TRUE(irregular.Valid);
    EXPECT_DOUBLE_EQ(irregular.BilledArea, 1.0);
    EXPECT_DOUBLE_EQ(irregular.Value, 150.0);

    // Above the minimum the real area is billed.
    const TPanePrice large = PanePriceMinArea(1000, 2000, 3, false, 50, 0.5, 0, 0);
    EXPECT_DOUBLE_EQ(large.BilledArea, 6.0);
    EXPECT_DOUBLE_EQ(large.Value, 300.0);
}

TEST(PanePriceMinArea, PaneWithoutAreaIsInvalidAndZero)
{
    for (const auto& [width, height] : {std::pair {0, 500}, std::pair {500, 0}, std::pair {-300, 300}}) {
        const TPanePrice price = PanePriceMinArea(width, height, 2, true, 100, 0.5, 10, 20);
        EXPECT_FALSE(price.Valid) << width << "x" << height;
        EXPECT_EQ(price.BilledArea, 0.0);
        EXPECT_EQ(price.Value, 0.0);
    }
}

#include "shared/geometry/PlaneGeometry.h"

#include <gtest/gtest.h>

#include "platform/numerics/NumericErrors.h"
#include <cmath>

using namespace vitralo;

TEST(PlaneGeometry, PointDistanceIsTheHypotenuse)
{
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(PointDistance(1e300, 0, -1e300, 0), 2e300); // no overflow
}

TEST(PlaneGeometry, LineCoefficientsCoverGeneralAndOriginLines)
{
    struct Caz {
        double x1, y1, x2, y2, a, b, c;
    };
    const Caz cazuri[] = {
        {1, 0, 0, 1, -1, -1, 1},
        {0, 0, 2, 2, -1, 1, 0},
        {0, 0, 0, 5, 1, 0, 0},
        {2, 2, 0, 0, -1, 1, 0},
    };
    for (const Caz& c : cazuri) {
        double a = 0, b = 0, cc = 0;
        LineCoefficients(c.x1, c.y1, c.x2, c.y2, a, b, cc);
        EXPECT_DOUBLE_EQ(a, c.a) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(b, c.b);
        EXPECT_DOUBLE_EQ(cc, c.c);
    }
}

TEST(PlaneGeometry, AngleOfThreePointsIsClockwiseFromTheFirstDirection)
{
    struct Caz {
        double x3, y3, unghi;
    };
    const Caz cazuri[] = {
        {-20, 0, 180},
        {20, 0, 0},
        {20, 0.005, 0},
        {0, -10, 90},
        {0, 10, 270},
        {-10, -10, 135},
        {10, 10, 315},
    };
    for (const Caz& c : cazuri)
        EXPECT_NEAR(AngleOfThreePoints(0, 0, 10, 0, c.x3, c.y3), c.unghi, 1e-9) << c.x3 << "," << c.y3;
}

TEST(PlaneGeometry, RotatePointTurnsCounterClockwise)
{
    double x = 0, y = 0;
    RotatePoint(1, 1, 2, 1, M_PI / 2, x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
}

TEST(PlaneGeometry, SafeArcSinAndItsDomain)
{
    EXPECT_DOUBLE_EQ(SafeArcSin(1), M_PI / 2);
    EXPECT_NEAR(SafeArcSin(0.5), M_PI / 6, 1e-15);
    EXPECT_DOUBLE_EQ(SafeArcSin(2), M_PI);
    EXPECT_THROW(SafeArcSin(-2), EInvalidOp);
}

TEST(PlaneGeometry, ArcToPointsFStepsAboutOneUnitOfChord)
{
    TArrayOfTPointF puncte {{7, 7}};
    EXPECT_EQ(ArcToPointsF(puncte, 0, 0, 100, 0, 90), 91);
    EXPECT_EQ(puncte.size(), 92u); // appended after what was there
    EXPECT_FLOAT_EQ(puncte[1].X, 100);

    TArrayOfTPointF mic;
    EXPECT_EQ(ArcToPointsF(mic, 5, 5, 10, 0, 90), 16);
    EXPECT_NEAR(mic.back().X, 5, 1e-5);
    EXPECT_NEAR(mic.back().Y, 15, 1e-5);

    TArrayOfTPointF invers;
    ArcToPointsF(invers, 0, 0, 10, 0, -90);
    EXPECT_NEAR(invers.back().X, 0, 1e-5);
    EXPECT_NEAR(invers.back().Y, -10, 1e-5);
    EXPECT_LT(invers[1].Y, 0); // clockwise from the start
}

TEST(PlaneGeometry, ArcToPointsRoundsAndReplacesTheArray)
{
    TArrayOfTPoint puncte {{1, 1}, {2, 2}};
    EXPECT_EQ(ArcToPoints(puncte, 0, 0, 100, 0, 90), 91);
    ASSERT_EQ(puncte.size(), 91u);
    EXPECT_EQ(puncte.front().X, 100);
    EXPECT_EQ(puncte.front().Y, 0);
    EXPECT_EQ(puncte.back().X, 0);
    EXPECT_EQ(puncte.back().Y, 100);
}

TEST(PlaneGeometry, ArcErrorsAreRaisedNotLooped)
{
    TArrayOfTPointF puncte;
    EXPECT_THROW(ArcToPointsF(puncte, 0, 0, 0, 0, 90), ENumericError);
    EXPECT_THROW(ArcToPointsF(puncte, 0, 0, 10, 0, NAN), ENumericError);
    TArrayOfTPoint intregi;
    EXPECT_THROW(ArcToPoints(intregi, 3e9, 0, 10, 0, 90), ERangeError);
}

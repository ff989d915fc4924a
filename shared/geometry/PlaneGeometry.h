#pragma once

#include "shared/geometry/Points.h"

namespace vitralo {

// Plane geometry with the Y axis pointing up: a positive angle turns
// counter-clockwise. RotatePoint and SafeArcSin work in radians, the rest in degrees.

constexpr double GradeInRadiani = 0.017453292519943295;

double PointDistance(double X1, double Y1, double X2, double Y2);

// A line A*x + B*y + C = 0 through both points.
void LineCoefficients(double X1, double Y1, double X2, double Y2, double& A, double& B, double& C);

// The clockwise angle at P1 from the direction P1->P2 to P1->P3, 0 to 360 degrees.
double AngleOfThreePoints(double X1, double Y1, double X2, double Y2, double X3, double Y3);

void RotatePoint(double XC, double YC, double X, double Y, double Angle, double& XR, double& YR);

// Meant for 0 <= x <= 1; below -1 it raises an invalid-operation error.
double SafeArcSin(double x);

// Appends the points of an arc (a negative sweep runs clockwise) and returns how
// many were appended. A radius of 0 raises a division-by-zero error.
int ArcToPointsF(TArrayOfTPointF& Points, double XC, double YC, double Radius, double StartAngle, double SweepAngle);

// The same arc in whole numbers, halves to even; Points holds exactly the arc.
// A coordinate outside 32 bits raises a range error.
int ArcToPoints(TArrayOfTPoint& Points, double XC, double YC, double Radius, double StartAngle, double SweepAngle);

} // namespace vitralo

#include "shared/geometry/PlaneGeometry.h"

#include "platform/numerics/NumericErrors.h"

#include <cmath>
#include <limits>

namespace vitralo {

namespace {

constexpr double ToleratieDreapta = 1e-20;
constexpr double DistantaColiniara = 0.01;
constexpr double ToleratieLungime = 1e-5;
constexpr double ToleratieArcSin = 1e-10;

int Semn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace

double PointDistance(double X1, double Y1, double X2, double Y2) { return std::hypot(X2 - X1, Y2 - Y1); }

void LineCoefficients(double X1, double Y1, double X2, double Y2, double& A, double& B, double& C)
{
    const double m = X1 * Y2 - X2 * Y1;
    if (std::fabs(m) >= ToleratieDreapta) {
        A = (Y1 - Y2) / m;
        B = (X2 - X1) / m;
        C = 1;
        return;
    }
    // The line passes through the origin.
    C = 0;
    if (std::fabs(X1) > ToleratieDreapta) {
        A = -Y1 / X1;
        B = 1;
    } else if (std::fabs(X2) > ToleratieDreapta) {
        A = -Y2 / X2;
        B = 1;
    } else {
        A = 1;
        B = 0;
    }
}

double AngleOfThreePoints(double X1, double Y1, double X2, double Y2, double X3, double Y3)
{
    double A = 0, B = 0, C = 0;
    LineCoefficients(X2, Y2, X1, Y1, A, B, C);
    const double d = std::fabs(A * X3 + B * Y3 + C) / std::sqrt(A * A + B * B);
    if (d < DistantaColiniara) {
        const double ocol = PointDistance(X1, Y1, X2, Y2) + PointDistance(X1, Y1, X3, Y3);
        return std::fabs(ocol - PointDistance(X2, Y2, X3, Y3)) < ToleratieLungime ? 180 : 0;
    }
    const double vx = X3 - X1;
    const double vy = Y3 - Y1;
    const double r = A * vx + B * vy;
    const double t = A * vy - B * vx;
    if (std::fabs(r) + std::fabs(t) < ToleratieArcSin)
        return 0;
    double phi = SafeArcSin(std::sqrt(std::fabs(r * r / (r * r + t * t)))) * 180 / M_PI;
    if (Semn(t) == -Semn(r))
        phi = 180 - phi;
    const double qx = X2 + (Y2 - Y1);
    const double qy = Y2 - (X2 - X1);
    if (Semn(A * X3 + B * Y3 + C) == -Semn(A * qx + B * qy + C))
        phi = phi + 180;
    return phi;
}

void RotatePoint(double XC, double YC, double X, double Y, double Angle, double& XR, double& YR)
{
    const double c = std::cos(Angle);
    const double s = std::sin(Angle);
    XR = XC + c * (X - XC) - s * (Y - YC);
    YR = YC + s * (X - XC) + c * (Y - YC);
}

double SafeArcSin(double x)
{
    if (std::fabs(x * x - 1) < ToleratieArcSin || x > 1)
        return x * M_PI / 2;
    const double rest = 1 - x * x;
    if (rest < 0 || std::isnan(x))
        throw EInvalidOp();
    return std::atan(x / std::sqrt(rest));
}

int ArcToPointsF(TArrayOfTPointF& Points, double XC, double YC, double Radius, double StartAngle, double SweepAngle)
{
    const auto lungime = Points.size();
    const double directie = SweepAngle > 0 ? 1 : -1;
    const double r = std::fabs(Radius);
    if (r == 0)
        throw ENumericError(QStringLiteral("Floating point division by zero"));
    const double total = std::fabs(SweepAngle);
    if (!std::isfinite(total) || !std::isfinite(StartAngle))
        throw EInvalidOp();
    double pas = 180 / r / 3;
    if (pas < 1)
        pas = 1;

    auto punct = [&](double unghi) {
        double x = 0, y = 0;
        RotatePoint(XC, YC, XC + r, YC, unghi * GradeInRadiani, x, y);
        return TPointF {static_cast<float>(x), static_cast<float>(y)};
    };
    TPointF p = punct(StartAngle);
    double parcurs = 0;
    do {
        Points.push_back(p);
        parcurs = parcurs + pas;
        p = punct(StartAngle + directie * parcurs);
    } while (parcurs < total);
    Points.push_back(punct(StartAngle + SweepAngle));
    return static_cast<int>(Points.size() - lungime);
}

int ArcToPoints(TArrayOfTPoint& Points, double XC, double YC, double Radius, double StartAngle, double SweepAngle)
{
    TArrayOfTPointF reale;
    const int numar = ArcToPointsF(reale, XC, YC, Radius, StartAngle, SweepAngle);
    auto intreg = [](float v) -> int32_t {
        if (std::isnan(v))
            return 0;
        const double rotunjit = std::nearbyint(static_cast<double>(v));
        if (rotunjit < std::numeric_limits<int32_t>::min() || rotunjit > std::numeric_limits<int32_t>::max())
            throw ERangeError(QStringLiteral("Range check error"));
        return static_cast<int32_t>(rotunjit);
    };
    TArrayOfTPoint rezultat;
    rezultat.reserve(reale.size());
    for (const TPointF& p : reale)
        rezultat.push_back({intreg(p.X), intreg(p.Y)});
    Points = std::move(rezultat);
    return numar;
}

} // namespace vitralo

#include "shared/dxf/DxfEntities.h"

#include "shared/dxf/DxfText.h"
#include "shared/geometry/PlaneGeometry.h"

#include <algorithm>
#include <utility>

namespace vitralo {

namespace {

void Grup(QStringList& AList, const char* ACod, double AValoare)
{
    AList << QString::fromLatin1(ACod) << DxfFloatText(AValoare);
}

template <class T> std::unique_ptr<TPXDXFEntity> Copie(const T& sursa) { return std::make_unique<T>(sursa); }

} // namespace

void TPXDXFEntity::SaveCommon(QStringList& AList, const char* ADxfName) const
{
    AList << QStringLiteral("  0") << QString::fromLatin1(ADxfName) << QStringLiteral("  8") << FLayer
          << QStringLiteral(" 62") << QString::number(FColor);
}

// Line

TPXDXFLine::TPXDXFLine(double AX1, double AY1, double AX2, double AY2, int AColor)
    : FX1(AX1), FY1(AY1), FX2(AX2), FY2(AY2)
{
    if (AColor > 0)
        FColor = AColor;
}

std::unique_ptr<TPXDXFEntity> TPXDXFLine::Clone() const { return Copie(*this); }

TRectDXF TPXDXFLine::GetLimits() const
{
    return {std::min(FX1, FX2), std::max(FY1, FY2), std::max(FX1, FX2), std::min(FY1, FY2)};
}

void TPXDXFLine::Translate(double ADepXDXF, double ADepYDXF)
{
    FX1 += ADepXDXF;
    FY1 += ADepYDXF;
    FX2 += ADepXDXF;
    FY2 += ADepYDXF;
}

void TPXDXFLine::MirrorX()
{
    FX1 = -FX1;
    FX2 = -FX2;
}

void TPXDXFLine::MirrorY()
{
    FY1 = -FY1;
    FY2 = -FY2;
}

void TPXDXFLine::Mirror45()
{
    std::swap(FX1, FY1);
    std::swap(FX2, FY2);
}

void TPXDXFLine::SaveToStringList(QStringList& AList, double AScale) const
{
    SaveCommon(AList, "LINE");
    Grup(AList, " 10", FX1 * AScale);
    Grup(AList, " 20", FY1 * AScale);
    Grup(AList, " 11", FX2 * AScale);
    Grup(AList, " 21", FY2 * AScale);
}

// Circle

std::unique_ptr<TPXDXFEntity> TPXDXFCircle::Clone() const { return Copie(*this); }

TRectDXF TPXDXFCircle::GetLimits() const { return {FCX - FR, FCY + FR, FCX + FR, FCY - FR}; }

void TPXDXFCircle::Translate(double ADepXDXF, double ADepYDXF)
{
    FCX += ADepXDXF;
    FCY += ADepYDXF;
}

void TPXDXFCircle::MirrorX() { FCX = -FCX; }
void TPXDXFCircle::MirrorY() { FCY = -FCY; }
void TPXDXFCircle::Mirror45() { std::swap(FCX, FCY); }

void TPXDXFCircle::SaveToStringList(QStringList& AList, double /*AScale*/) const
{
    // Circles and arcs are written as stored, whatever the scale.
    SaveCommon(AList, "CIRCLE");
    Grup(AList, " 10", FCX);
    Grup(AList, " 20", FCY);
    Grup(AList, " 40", FR);
}

// Arc

void TPXDXFArc::ResetExtrusions()
{
    if (FExtrusionZ != -1)
        return;
    FXCenter = -FXCenter;
    std::swap(FSAngle, FEAngle);
    auto intoarce = [](double a) { return a < 180 ? 180 - a : 540 - a; };
    FSAngle = intoarce(FSAngle);
    FEAngle = intoarce(FEAngle);
    FExtrusionZ = 1;
}

std::unique_ptr<TPXDXFEntity> TPXDXFArc::Clone() const { return Copie(*this); }

TRectDXF TPXDXFArc::GetLimits() const
{
    // From the two end points only; the bulge between them is not counted.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RotatePoint(FXCenter, FYCenter, FXCenter + FRadius, FYCenter, FSAngle * M_PI / 180, x1, y1);
    RotatePoint(FXCenter, FYCenter, FXCenter + FRadius, FYCenter, FEAngle * M_PI / 180, x2, y2);
    return {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

void TPXDXFArc::Translate(double ADepXDXF, double ADepYDXF)
{
    FXCenter += ADepXDXF;
    FYCenter += ADepYDXF;
}

void TPXDXFArc::MirrorX()
{
    FXCenter = -FXCenter;
    const double start = FSAngle;
    FSAngle = 180 - FEAngle;
    FEAngle = 180 - start;
}

void TPXDXFArc::MirrorY()
{
    FYCenter = -FYCenter;
    const double start = FSAngle;
    FSAngle = 360 - FEAngle;
    FEAngle = 360 - start;
}

void TPXDXFArc::Mirror45()
{
    std::swap(FXCenter, FYCenter);
    const double start = FSAngle;
    FSAngle = 90 - FEAngle;
    FEAngle = 90 - start;
}

void TPXDXFArc::SaveToStringList(QStringList& AList, double /*AScale*/) const
{
    SaveCommon(AList, "ARC");
    Grup(AList, " 10", FXCenter);
    Grup(AList, " 20", FYCenter);
    Grup(AList, " 40", FRadius);
    Grup(AList, " 50", FSAngle);
    Grup(AList, " 51", FEAngle);
}

// Text

std::unique_ptr<TPXDXFEntity> TPXDXFText::Clone() const { return Copie(*this); }

TRectDXF TPXDXFText::GetLimits() const { return {FX, FY, FX, FY}; }

void TPXDXFText::Translate(double ADepXDXF, double ADepYDXF)
{
    FX += ADepXDXF;
    FY += ADepYDXF;
}

void TPXDXFText::MirrorX() { FX = -FX; }
void TPXDXFText::MirrorY() { FY = -FY; }
void TPXDXFText::Mirror45() { std::swap(FX, FY); }

void TPXDXFText::SaveToStringList(QStringList& AList, double AScale) const
{
    SaveCommon(AList, "TEXT");
    Grup(AList, " 10", FX * AScale);
    Grup(AList, " 20", FY * AScale);
    Grup(AList, " 40", FHeight * AScale);
    AList << QStringLiteral(" 1") << FText;
}

} // namespace vitralo

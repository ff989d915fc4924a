#pragma once

#include "shared/dxf/DxfRect.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vitralo {

// One entity of a drawing, in millimetres and degrees.
class TPXDXFEntity {
public:
    virtual ~TPXDXFEntity() = default;

    int FColor = 0; // DXF colour index
    QString FLayer = QStringLiteral("0");

    virtual std::unique_ptr<TPXDXFEntity> Clone() const { return nullptr; }
    virtual TRectDXF GetLimits() const { return TRectDXF::Empty(); }
    virtual void Translate(double /*ADepXDXF*/, double /*ADepYDXF*/) { }
    virtual void MirrorX() { }
    virtual void MirrorY() { }
    virtual void Mirror45() { }
    // Appends the entity's group codes and values, one list item per line.
    virtual void SaveToStringList(QStringList& /*AList*/, double /*AScale*/) const { }

protected:
    void SaveCommon(QStringList& AList, const char* ADxfName) const;
};

class TPXDXFLine : public TPXDXFEntity {
public:
    TPXDXFLine() = default;
    TPXDXFLine(double AX1, double AY1, double AX2, double AY2, int AColor = 0);

    double FX1 = 0, FY1 = 0, FX2 = 0, FY2 = 0;

    std::unique_ptr<TPXDXFEntity> Clone() const override;
    TRectDXF GetLimits() const override;
    void Translate(double ADepXDXF, double ADepYDXF) override;
    void MirrorX() override;
    void MirrorY() override;
    void Mirror45() override;
    void SaveToStringList(QStringList& AList, double AScale) const override;
};

class TPXDXFCircle : public TPXDXFEntity {
public:
    double FCX = 0, FCY = 0, FR = 0;

    std::unique_ptr<TPXDXFEntity> Clone() const override;
    TRectDXF GetLimits() const override;
    void Translate(double ADepXDXF, double ADepYDXF) override;
    void MirrorX() override;
    void MirrorY() override;
    void Mirror45() override;
    void SaveToStringList(QStringList& AList, double AScale) const override;
};

// Angles in degrees, counter-clockwise from start to end; mirrored angles are
// not brought back into 0..360.
class TPXDXFArc : public TPXDXFEntity {
public:
    double FXCenter = 0, FYCenter = 0, FRadius = 0, FSAngle = 0, FEAngle = 0;
    double FExtrusionZ = 1.0;

    // An arc seen from below (extrusion -1) becomes the same arc seen from above.
    void ResetExtrusions();

    std::unique_ptr<TPXDXFEntity> Clone() const override;
    TRectDXF GetLimits() const override;
    void Translate(double ADepXDXF, double ADepYDXF) override;
    void MirrorX() override;
    void MirrorY() override;
    void Mirror45() override;
    void SaveToStringList(QStringList& AList, double AScale) const override;
};

class TPXDXFText : public TPXDXFEntity {
public:
    double FX = 0, FY = 0, FHeight = 40.0;
    QString FText;

    std::unique_ptr<TPXDXFEntity> Clone() const override;
    TRectDXF GetLimits() const override;
    void Translate(double ADepXDXF, double ADepYDXF) override;
    void MirrorX() override;
    void MirrorY() override;
    void Mirror45() override;
    void SaveToStringList(QStringList& AList, double AScale) const override;
};

} // namespace vitralo

#pragma once

#include "shared/dxf/DxfRect.h"
#include "shared/geometry/Points.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace vitralo {

// A flat drawing kept as a list of entities in millimetres. Drawing it on a
// canvas is the canvas side's business and is not part of this interface.
class TPXDXFBase {
public:
    virtual ~TPXDXFBase() = default;

    bool DrawAxis = false;

    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual void LoadFromStream(QIODevice& AStream) = 0;
    virtual void SaveToStream(QIODevice& AStream, double AScale) const = 0;
    virtual void LoadFromFile(const QString& AFile) = 0;
    virtual void SaveToFile(const QString& AFile, double AScale) const = 0;
    virtual void SetProfileType(TDXFProfile AProfileType) = 0;
    virtual void AddEntities(const TPXDXFBase& ADXF, const QStringList& ATransform) = 0;
    virtual TRectDXF GetLimits() const = 0;
    virtual void Translate(double ADepXDXF, double ADepYDXF) = 0;
    virtual void Transform(const QStringList& ATransform) = 0;
    virtual void MirrorX() = 0;
    virtual void MirrorY() = 0;
    virtual void Mirror45() = 0;
    virtual void MirrorCenterX() = 0;
    virtual void MirrorCenterY() = 0;
    virtual void AddGlass(double X1, double Y1, double X2, double Y2) = 0;
    virtual void AddGlass4(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) = 0;
    virtual void DrawLINE(double X1, double Y1, double X2, double Y2) = 0;
    virtual void DrawPOLYLINE(const TArrayOfTPointF& Points, int PLType) = 0;
    virtual void DrawARC(double XCenter, double YCenter, double Radius, double SAngle, double EAngle) = 0;
    virtual void DrawCIRCLE(double CX, double CY, double R) = 0;
    virtual void DrawTEXT(double X, double Y, double AHeight, const QString& AText) = 0;
};

} // namespace vitralo

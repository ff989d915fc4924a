#pragma once

#include "shared/dxf/DxfBase.h"
#include "shared/dxf/DxfEntities.h"

#include <functional>
#include <memory>
#include <vector>

namespace vitralo {

// The drawing list with its ASCII DXF writer and reader. It always owns its
// entities; moving entities between lists hands them over.
class TPXDXF : public TPXDXFBase {
public:
    TPXDXF();

    void Clear() override;
    int Count() const override;
    // Raises an out-of-range error for an index outside the list.
    TPXDXFEntity& GetEntity(int I) const;
    void Append(std::unique_ptr<TPXDXFEntity> AEntity);

    // Writes one ENTITIES section, CR LF line ends, ANSI code page.
    void SaveToStream(QIODevice& AStream, double AScale) const override;
    void SaveToFile(const QString& AFile, double AScale) const override;
    // Reads the lines, polylines, arcs and circles of every ENTITIES section;
    // malformed text never raises.
    void LoadFromStream(QIODevice& AStream) override;
    void LoadFromFile(const QString& AFile) override;
    // Entities read from the stream are transformed and appended; the ones
    // already here stay as they are.
    void AddFromStream(QIODevice& AStream, const QStringList& ATransform);
    void AddFromStream(QIODevice& AStream, const std::function<void(TPXDXF&)>& ATransformProc);
    // Transforms ADXF's entities and moves them here; ADXF ends empty.
    void CutPasteEntities(TPXDXF& ADXF, const QStringList& ATransform);

    void SetProfileType(TDXFProfile AProfileType) override;
    void AddEntities(const TPXDXFBase& ADXF, const QStringList& ATransform) override;
    TRectDXF GetLimits() const override;
    void Translate(double ADepXDXF, double ADepYDXF) override;
    void Transform(const QStringList& ATransform) override;
    void MirrorX() override;
    void MirrorY() override;
    void Mirror45() override;
    void MirrorCenterX() override;
    void MirrorCenterY() override;
    void AddGlass(double X1, double Y1, double X2, double Y2) override;
    void AddGlass4(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4) override;
    void DrawLINE(double X1, double Y1, double X2, double Y2) override;
    void DrawPOLYLINE(const TArrayOfTPointF& Points, int PLType) override;
    void DrawARC(double XCenter, double YCenter, double Radius, double SAngle, double EAngle) override;
    void DrawCIRCLE(double CX, double CY, double R) override;
    void DrawTEXT(double X, double Y, double AHeight, const QString& AText) override;

    // Axis lines shown when DrawAxis is set; never written to a file.
    const TPXDXFLine& XAxis() const { return FXAxis; }
    const TPXDXFLine& YAxis() const { return FYAxis; }

    // Names of entities the reader skipped; emptied at each ENTITIES section.
    QStringList FUnknownEnt;

private:
    std::vector<std::unique_ptr<TPXDXFEntity>> FEntities;
    TPXDXFLine FXAxis {-10000, 0, 10000, 0, 1};
    TPXDXFLine FYAxis {0, -10000, 0, 10000, 1};
};

} // namespace vitralo

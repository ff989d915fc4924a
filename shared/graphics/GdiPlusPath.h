#pragma once
// The antialiased path of the canvas facade: lines, ellipses, polygons and
// arcs drawn smoothly on the target, with a pen and brush synchronised from
// the target canvas before every stroke and fill.
#include "platform/canvas/CanvasTypes.h"
#include "shared/geometry/Points.h"

#include <QBrush>
#include <QByteArray>
#include <QPen>

#include <optional>

namespace vitralo {

class Canvas;

// Fully transparent white: a pen or solid brush of this colour paints nothing.
inline constexpr QRgb GdiPlusClearMarker = 0x00FFFFFF;

class TGdiPlusPath {
public:
    TGdiPlusPath();

    void SyncPen(const CanvasPen& APen);
    void SyncBrush(const CanvasBrush& ABrush);

    void Line(Canvas& ACanvas, double X1, double Y1, double X2, double Y2);
    void Ellipse(Canvas& ACanvas, double X1, double Y1, double X2, double Y2);
    void PolygonF(Canvas& ACanvas, const TArrayOfTPointF& Points);
    void Arc(Canvas& ACanvas, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4, double XC, double YC);

    // The image brush: kept as a stream, then made a tiled texture for fills.
    void SetBrushBitmap(const QImage& ABmp);
    void SetLastBrushBitmap();
    void ResetBrushBitmap();
    bool HasTexture() const { return FGPTextureBrush.has_value(); }

    QRgb PenColor() const { return FPenColor; }
    const QPen& Pen() const { return FGPPen; }

private:
    bool Strokes() const { return FPenColor != GdiPlusClearMarker; }
    std::optional<QBrush> FillBrush() const;

    QPen FGPPen;
    QRgb FPenColor = 0xFF000000;
    QRgb FSolidColor = 0xFFFFFFFF;
    std::optional<QBrush> FGPHatchBrush; // set: the hatch brush fills, else the solid one
    std::optional<QImage> FGPBrushImage;
    std::optional<QBrush> FGPTextureBrush;
    QByteArray FLastBrushBitmapStream_GdiPlus;
};

} // namespace vitralo

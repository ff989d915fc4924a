#include "shared/graphics/DxfCanvasDraw.h"

#include "shared/dxf/Dxf.h"
#include "shared/graphics/GraphicsRounding.h"
#include "shared/graphics/VCLCanvasEml.h"

namespace vitralo {

int DXFColorIndexToColor(int AColorIndex)
{
    switch (AColorIndex) {
    case 1:
        return clRed;
    case 4:
        return clAqua;
    case 6:
        return clPurple;
    case 30:
        return clMaroon;
    default:
        return clBlack;
    }
}

void DrawDXFEntity(const TPXDXFEntity& AEntity, TVCLCanvasEml& AVCLCanvasEml, int DepX, int DepY, double DepXDXF,
    double DepYDXF, double AZoom)
{
    auto mapX = [&](double x) { return DepX + AZoom * (DepXDXF + x); };
    auto mapY = [&](double y) { return DepY - AZoom * (DepYDXF + y); };
    TVCLPenEml& pen = AVCLCanvasEml.Pen();
    pen.SetWidth(1);
    pen.SetStyle(TPenStyle::psSolid);
    pen.SetColor(DXFColorIndexToColor(AEntity.FColor));
    if (const auto* line = dynamic_cast<const TPXDXFLine*>(&AEntity)) {
        AVCLCanvasEml.Line(static_cast<float>(mapX(line->FX1)), static_cast<float>(mapY(line->FY1)),
            static_cast<float>(mapX(line->FX2)), static_cast<float>(mapY(line->FY2)));
    } else if (const auto* arc = dynamic_cast<const TPXDXFArc*>(&AEntity)) {
        double sweep = arc->FEAngle - arc->FSAngle;
        if (arc->FSAngle > arc->FEAngle)
            sweep += 360;
        AVCLCanvasEml.DrawDXFArc(mapX(arc->FXCenter), mapY(arc->FYCenter), AZoom * arc->FRadius, -arc->FEAngle, sweep,
            arc->FSAngle, arc->FEAngle);
    } else if (const auto* circle = dynamic_cast<const TPXDXFCircle*>(&AEntity)) {
        AVCLCanvasEml.Circle(mapX(circle->FCX), mapY(circle->FCY), AZoom * circle->FR);
    } else if (const auto* text = dynamic_cast<const TPXDXFText*>(&AEntity)) {
        // The insertion point is the text's lower left corner: the text stands on it.
        const int x = graphics::nearInt(mapX(text->FX));
        const int y = graphics::nearInt(mapY(text->FY) - AVCLCanvasEml.TextHeight(text->FText));
        AVCLCanvasEml.TextOut(x, y, text->FText);
    }
}

void DrawDXF(const TPXDXF& ADXF, TVCLCanvasEml& AVCLCanvasEml, double ADPI, int DepX, int DepY, double DepXDXF,
    double DepYDXF, double AScale)
{
    const double zoom = ADPI / 25.4 * AScale;
    for (int i = 0; i < ADXF.Count(); ++i)
        DrawDXFEntity(ADXF.GetEntity(i), AVCLCanvasEml, DepX, DepY, DepXDXF, DepYDXF, zoom);
    if (ADXF.DrawAxis) {
        DrawDXFEntity(ADXF.XAxis(), AVCLCanvasEml, DepX, DepY, DepXDXF, DepYDXF, zoom);
        DrawDXFEntity(ADXF.YAxis(), AVCLCanvasEml, DepX, DepY, DepXDXF, DepYDXF, zoom);
    }
}

} // namespace vitralo

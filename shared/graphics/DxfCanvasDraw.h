#pragma once
// A DXF drawing list painted on the canvas facade: millimetres turned into
// pixels at a resolution and scale, the Y axis turned downward.
namespace vitralo {

class TPXDXF;
class TPXDXFEntity;
class TVCLCanvasEml;

// Every entity, then the axes when the list shows them. A point (x, y) of
// the drawing lands on (DepX + zoom·(DepXDXF + x), DepY − zoom·(DepYDXF + y))
// with zoom = ADPI / 25.4 · AScale.
void DrawDXF(const TPXDXF& ADXF, TVCLCanvasEml& AVCLCanvasEml, double ADPI, int DepX, int DepY, double DepXDXF,
    double DepYDXF, double AScale);
// One entity with the pen of its colour index.
void DrawDXFEntity(const TPXDXFEntity& AEntity, TVCLCanvasEml& AVCLCanvasEml, int DepX, int DepY, double DepXDXF,
    double DepYDXF, double AZoom);
// The pen colour of a DXF colour index.
int DXFColorIndexToColor(int AColorIndex);

} // namespace vitralo

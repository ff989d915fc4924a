#pragma once
// The cutting plan of one used sheet or offcut drawn on a canvas: outline,
// hatched waste, kerf strips, pane labels in one of four layouts, offcut
// labels, and on request pane dimensions and cut coordinates.
#include "optimisation/model/Enumerations.h"
#include "platform/canvas/CanvasTypes.h"

namespace vitralo {

class Canvas;
class TKVGraphicsGlobal;
class TOptiGeamBaza;

// What the drawing takes from the result object beside the plan: the two
// switches the result tables set and the fonts of the settings file, each at
// its default until that file is read.
struct TSetariDesen {
    bool swAfiseazaCoord = false;
    bool swAfiseazaDim = false;
    CanvasFont FFontDim; // "FontDim_Name" / "FontDim_Size": Arial, 8
    CanvasFont FFontDesc; // "FontDesc_Name" / "FontDesc_Size": Arial, 8
    bool FFontDimRotit90 = false; // "FFontDimRotit90"
};

// Draws sheet IndiceCoala of glass type IndiceCod at DPI pixels per inch and
// Scara millimetres of scale; the tree's origin corner is the picture's lower
// left corner. An index outside the lists raises ERangeError before anything
// is drawn. Font sizes are taken so that texts keep their points at DPI
// whatever the canvas's own resolution.
void Tipareste(const TOptiGeamBaza& ABaza, int IndiceCod, int IndiceCoala, TKVGraphicsGlobal* AKVGraphicsGlobal,
    Canvas& Suprafata, int DPI, double Scara, TTipAfisIdentificare TipAfisIdentificare,
    const TSetariDesen& ASetari = {});

} // namespace vitralo

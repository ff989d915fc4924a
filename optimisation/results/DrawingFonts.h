#pragma once
// The two fonts of the cut-sheet drawing: dimensions and pane labels, kept in
// section "ListOpti" of the settings file "Setari.ini".

#include <QString>

namespace vitralo {

struct TFontDesen {
    QString Name = QStringLiteral("Arial");
    int Size = 8; // points
};

struct TFonturiDesen {
    TFontDesen FontDim; // dimensions and cut coordinates
    TFontDesen FontDesc; // pane labels
    bool FontDimRotit90 = false; // height dimensions and X coordinates of cuts turned by 90 degrees
};

// Reads the fonts from section "ListOpti" of the ini file: keys
// "FontDim_Name", "FontDim_Size", "FFontDimRotit90", "FontDesc_Name",
// "FontDesc_Size". A missing file or key gives the default (Arial, 8, false).
TFonturiDesen CitesteFonturiDesen(const QString& ACaleIni);

// Replaces each size by DPI x size / the canvas's pixels per inch, rounded
// with halves to even, so that text keeps its point size when a drawing laid
// out at DPI is made on a device of another resolution. A canvas without a
// resolution (0 or less) leaves the sizes as they are.
TFonturiDesen ScaleazaFonturi(TFonturiDesen AFonturi, int DPI, int ACanvasPixelsPerInch);

// The fonts of the settings file CaleSetariIni, rescaled for the canvas:
// what the drawing loads before every sheet.
TFonturiDesen IncarcaFonturi(int ACanvasPixelsPerInch, int DPI);

} // namespace vitralo

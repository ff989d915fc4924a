#pragma once

namespace vitralo {

// Limits of a drawing; the DXF Y axis points up, so Top is the largest Y.
struct TRectDXF {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    void Clear() { *this = TRectDXF {}; }
    static TRectDXF Empty() { return TRectDXF {}; }
    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
};

// Kind of profile a drawing shows; decides its layer and colour.
enum class TDXFProfile { Toc, Cercevea, Bandou, Geam, Bagheta };

} // namespace vitralo

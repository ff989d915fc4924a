#pragma once
// Value types of the emulated device context: colours as the original kept
// them ($00BBGGRR), pen, brush and font state, and the rectangle with
// exclusive far edges.
#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>

namespace vitralo {

// $00BBGGRR; negative values are system colours ($80000000 | index).
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clInvalid = -1; // what a pixel read gives off the surface

// A system colour value turned into its RGB value; plain colours pass unchanged.
TColor colorToRgb(TColor color);
QColor toQColor(TColor color);
TColor fromQRgb(QRgb rgb);

// Multiply then divide, rounding halves away from zero, as the system's
// multiply-divide did; 0 when the divisor is 0.
int mulDiv(int number, int numerator, int denominator);

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct CanvasPen {
    TColor color = clBlack;
    TPenMode mode = TPenMode::pmCopy;
    TPenStyle style = TPenStyle::psSolid;
    int width = 1;
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    TColor color = clWhite;
    TBrushStyle style = TBrushStyle::bsSolid;
    QImage bitmap; // a pattern brush when not null; it replaces the style
};

struct CanvasFont {
    QString name = QStringLiteral("Arial");
    int size = 8; // points; turned into pixels by the canvas's own pixels per inch
    TFontStyles style = 0;
    TColor color = clBlack;
    bool operator==(const CanvasFont&) const = default;
};

// Left and top inside, right and bottom outside, as the original rectangles.
struct CanvasRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const CanvasRect&) const = default;
};

// Text alignment bits of the device context.
inline constexpr unsigned TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;
// Text output flags.
inline constexpr int ETO_OPAQUE = 2, ETO_CLIPPED = 4;
inline constexpr int cmSrcCopy = 0x00CC0020;

} // namespace vitralo

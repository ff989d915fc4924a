#pragma once
// The original's device context emulated on QPainter over any paint device
// (widget, QImage, QPrinter, QPdfWriter, QPicture). Coordinates are device
// pixels; fonts are sized in points and turned into pixels with the canvas's
// own pixels per inch; rectangles leave their right and bottom edges out;
// lines leave their last pixel out; pen modes combine with what is there.
#include "platform/canvas/CanvasTypes.h"

#include <QList>
#include <QPoint>

#include <memory>
#include <optional>

#include <QFont>
class QPaintDevice;
class QPainter;

namespace vitralo {

class Canvas {
public:
    // Paints on the device with a painter of its own. pixelsPerInch 0 takes
    // the device's logical resolution.
    explicit Canvas(QPaintDevice& device, int pixelsPerInch = 0);
    // Paints through a painter that is already active; its state is restored
    // when the canvas goes.
    explicit Canvas(QPainter& painter, int pixelsPerInch = 0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QPainter& painter() { return *FPainter; }
    QPaintDevice* device() const;
    bool isPicture() const; // the metafile target
    int pixelsPerInchX() const { return FPpiX; }
    int pixelsPerInchY() const { return FPpiY; }

    // Shapes are drawn without antialiasing unless switched on.
    bool antialiased() const { return FAntialiased; }
    void setAntialiased(bool on) { FAntialiased = on; }

    CanvasPen& pen() { return FPen; }
    CanvasBrush& brush() { return FBrush; }
    CanvasFont& font() { return FFont; }
    const CanvasPen& pen() const { return FPen; }
    const CanvasBrush& brush() const { return FBrush; }
    const CanvasFont& font() const { return FFont; }

    QPoint penPos() const { return FPenPos; }
    void setPenPos(QPoint p) { FPenPos = p; }
    int textFlags() const { return FTextFlags; }
    void setTextFlags(int flags) { FTextFlags = flags; }
    int copyMode() const { return FCopyMode; }
    void setCopyMode(int mode) { FCopyMode = mode; }
    unsigned textAlign() const { return FTextAlign; }
    void setTextAlign(unsigned align) { FTextAlign = align; }
    // Text backgrounds are painted only under a solid brush.
    bool opaqueBackground() const { return FBrush.style == TBrushStyle::bsSolid && FBrush.bitmap.isNull(); }

    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void rectangle(int x1, int y1, int x2, int y2);
    void rectangle(const CanvasRect& r) { rectangle(r.left, r.top, r.right, r.bottom); }
    void fillRect(const CanvasRect& r);
    void ellipse(int x1, int y1, int x2, int y2);
    // Counter-clockwise from the ray through (x3, y3) to the ray through (x4, y4).
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void polygon(const QList<QPoint>& points);
    void polyline(const QList<QPoint>& points);

    // The text's top-left corner at (x, y) unless the alignment says
    // otherwise; the pen position moves behind the text.
    void textOut(int x, int y, const QString& text);
    // The text at (x, y), clipped to r; a solid brush fills r first.
    void textRect(const CanvasRect& r, int x, int y, const QString& text);
    // One text turned counter-clockwise by escapement tenths of a degree,
    // (x, y) being the corner the alignment names in the text's own frame;
    // the pen position stays.
    void textOutTurned(int x, int y, const QString& text, int escapement);
    int textWidth(const QString& text);
    int textHeight(const QString& text);
    QFont qfont() const; // the font in pixels of this canvas

    TColor pixel(int x, int y) const; // clInvalid off an image
    void setPixel(int x, int y, TColor color);

    void draw(int x, int y, const QImage& image);

private:
    enum class Shape { Outline, Fill };
    void begin();
    bool prepare(Shape what); // false: nothing to draw
    bool applyPenMode(); // false: the mode draws nothing
    void applyPen();
    void applyBrush();
    void drawText(QPointF topLeft, const QString& text, int width, int height, int ascent);
    void arcLike(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter = nullptr;
    int FPpiX = 96;
    int FPpiY = 96;
    bool FAntialiased = false;
    CanvasPen FPen;
    CanvasBrush FBrush;
    CanvasFont FFont;
    QPoint FPenPos;
    int FTextFlags = 0;
    int FCopyMode = cmSrcCopy;
    unsigned FTextAlign = TA_LEFT | TA_TOP;
};

// The brush a canvas brush paints with (pattern, hatch, solid or none).
QBrush toQBrush(const CanvasBrush& brush);

} // namespace vitralo

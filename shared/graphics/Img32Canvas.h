#pragma once
// The off-screen back-end of the canvas facade: antialiased lines, shapes and
// texts in a 32-bit image that covers a rectangle of the target and is copied
// onto it when asked.
#include "platform/canvas/CanvasTypes.h"
#include "shared/graphics/Img32FontManager.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>

#include <optional>

class QIODevice;
class QPainterPath;

namespace vitralo {

class Canvas;

enum class TImg32PenStyle { img32psSolid, img32psDash, img32psDot, img32psDashDot, img32psDashDotDot, img32psClear };
enum class TImg32PenMode { img32pmCopy, img32pmNot };
enum class TImg32BrushStyle { img32bsClear, img32btSolid };

class TImg32Canvas {
public:
    TImg32Canvas(const CanvasRect& ARect, int ACanvasDPI, TImg32FontManager& AFontManager);

    void BeginUpdate() { }
    void EndUpdate() { }
    void CopyToDc(Canvas& AHandle) const;
    void Clear(TColor AColor);
    bool SaveToFile(const QString& AFileName) const;
    bool SaveToStream(QIODevice& AStream, const QString& AFormatExt) const;
    void SetSize(int AWidth, int AHeight, TColor AColor);
    void SetRect(const CanvasRect& ARect);

    void SetBrushRGBColor(TColor AColor);
    void SetBrushAlpha(int AValue);
    void SetBrushStream(QIODevice& AStream);
    void SetBrushImg32(const QImage& AImg32);
    // Only with an image brush set.
    void SetBrushOffSet(QPoint AOffset);

    TColor GetPixel(int X, int Y) const;
    void SetPixel(int X, int Y, TColor Value);

    void MoveTo(double X, double Y);
    void LineTo(double X2, double Y2);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Ellipse(double X1, double Y1, double X2, double Y2);
    void PolygonF(const QList<QPointF>& APoints);
    void Polyline(const QList<QPoint>& APoints);
    void PolylineF(const QList<QPointF>& APoints);
    void Arc(double X1, double Y1, double X2, double Y2, double StartAngle, double EndAngle);
    void TextOut(int X, int Y, const QString& Text);
    void TextRect(const CanvasRect& ARect, int X, int Y, const QString& Text);
    void AfiseazaTextRotit90(int DepXText, int DepYText, const QString& Text, bool swCoordonateCentru);
    int TextWidth(const QString& Text);
    int TextHeight(const QString& Text);

    int CanvasDPI() const { return FCanvasDPI; }
    void SetCanvasDPI(int AValue) { FCanvasDPI = AValue; }
    double PenWidth() const { return FPenWidth; }
    void SetPenWidth(double AValue);
    QRgb PenColor() const { return FPenColor; }
    void SetPenColor(QRgb AValue) { FPenColor = AValue; }
    void SetPenRGBColor(TColor AValue);
    TImg32PenStyle PenStyle() const { return FPenStyle; }
    void SetPenStyle(TImg32PenStyle AValue);
    TImg32PenMode PenMode() const { return FPenMode; }
    void SetPenMode(TImg32PenMode AValue) { FPenMode = AValue; }
    TImg32BrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TImg32BrushStyle AValue) { FBrushStyle = AValue; }
    QPointF PenPos() const { return {FRect.left + FP.x(), FRect.top + FP.y()}; }
    void SetPenPos(double X, double Y) { FP = QPointF(X - FRect.left, Y - FRect.top); }
    void SetFontRGBColor(TColor AValue);
    int FontSize() const { return FFontSize; }
    void SetFontSize(int AValue) { FFontSize = AValue; }
    QString FontName() const { return FFontName; }
    void SetFontName(const QString& AValue) { FFontName = AValue; }
    TFontStyles VCLFontStyle() const { return FVCLFontStyle; }
    void SetVCLFontStyle(TFontStyles AValue);

    const QImage& Image() const { return FImg32; }
    const CanvasRect& Rect() const { return FRect; }
    bool HasBrushImage() const { return FBrushRenderer.has_value(); }
    QSize BrushImageSize() const { return FBrushRenderer ? FBrushRenderer->size() : QSize(); }

private:
    QPointF Convert(double X, double Y) const;
    QPainterPath PathThrough(const QList<QPointF>& APoints, bool AClosed) const;
    void FillPath(const QPainterPath& APath);
    void StrokePath(const QPainterPath& APath, int AEndStyle);
    const TFontCacheRec& UpdateFontCache();

    QImage FImg32;
    CanvasRect FRect;
    TImg32FontManager* FExtFontM;
    QPointF FP;
    double FPenWidth = 1;
    double FPenWidthDPI = 1;
    QRgb FPenColor = 0xFF000000;
    TImg32PenStyle FPenStyle = TImg32PenStyle::img32psSolid;
    TImg32PenMode FPenMode = TImg32PenMode::img32pmCopy;
    QList<qreal> FPenPattern {10, 0};
    QRgb FBrushColor = 0xFF000000;
    std::optional<QImage> FBrushRenderer;
    QPoint FBrushOffset;
    TImg32BrushStyle FBrushStyle = TImg32BrushStyle::img32btSolid;
    QRgb FFontColor = 0;
    int FFontSize = 8;
    QString FFontName = QStringLiteral("Arial");
    TFontStyles FVCLFontStyle = 0;
    TImg32FontStyles FFontStyle = 0;
    int FCanvasDPI;
};

// A platform colour as the back-end keeps it: opaque, red and blue in their places.
QRgb Img32Color(TColor AColor);

} // namespace vitralo

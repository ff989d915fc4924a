#pragma once
// The canvas facade: the drawing operations of a device context, sent to one
// of four back-ends chosen at creation: the target canvas itself, an
// antialiased path on the target, an off-screen bitmap copied onto the target
// later, or a DXF drawing list. Coordinates are pixels of the target.
#include "platform/canvas/CanvasTypes.h"
#include "shared/geometry/Points.h"
#include "shared/graphics/VCLStateEml.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <memory>

class QIODevice;

namespace vitralo {

class Canvas;
class TGdiPlusPath;
class TImg32Canvas;
class TImg32FontManager;
class TKVGraphicsGlobal;
class TPXDXFBase;

enum class TLibDrawType { ldtNone, ldtDefault, ldtGdi, ldtGdiPlus, ldtImage32 };
enum class TTextAlign { Center, Leading, Trailing };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// The kind ldtDefault resolves to; the program keeps ldtGdi.
extern TLibDrawType DefaultLibDrawType;

class TVCLCanvasEml {
public:
    TVCLCanvasEml(TKVGraphicsGlobal* AKVGraphicsGlobal, Canvas* ACanvas, const CanvasRect& ARect, int DPI, bool AUseDXF,
        TLibDrawType ALibDrawType);
    TVCLCanvasEml(TKVGraphicsGlobal* AKVGraphicsGlobal, Canvas* ACanvas, int AWidth, int AHeight, int DPI, bool AUseDXF,
        TLibDrawType ALibDrawType);
    // A second facade on the same target, sharing the first one's bitmap.
    explicit TVCLCanvasEml(TVCLCanvasEml* AVCLCanvas);
    ~TVCLCanvasEml();
    TVCLCanvasEml(const TVCLCanvasEml&) = delete;
    TVCLCanvasEml& operator=(const TVCLCanvasEml&) = delete;

    TKVGraphicsGlobal* KVGraphicsGlobal() const { return FKVGraphicsGlobal; }
    Canvas* GetCanvas() const { return FCanvas; }
    int CanvasDPI() const { return FCanvasDPI; }
    void SetCanvasDPI(int AValue); // the font scale stays
    float FontScale() const { return FFontScale; }
    void SetFontScale(float AValue) { FFontScale = AValue; }
    TLibDrawType LibDrawType() const { return FLibDrawType; }
    bool UseDXF() const { return FUseDXF; }
    void SetUseDXF(bool AValue) { FUseDXF = AValue; }
    bool Ready() const { return FReady; }
    TPXDXFBase* DXFCanvas() const { return FDXFCanvas.get(); }
    TVCLPenEml& Pen() { return *FKVPen; }
    TVCLBrushEml& Brush() { return *FKVBrush; }
    TVCLFontEml& Font() { return *FKVFont; }
    TColor BackgroundColor() const { return FBackgroundColor; }
    QString LastBrushBitmapName() const { return FLastBrushBitmapName; }
    QPoint PenPos();
    void SetPenPos(QPoint AValue);
    int TextFlags() const;
    void SetTextFlags(int AValue);
    int CopyMode() const;
    void SetCopyMode(int AValue);
    // The target's device context; raises with an active DXF list.
    Canvas* HandleDC();

    bool DXFActive();
    bool GdiPlusActive();
    TImg32Canvas* Img32() const { return FImg32; }

    void MoveTo(float X, float Y);
    void LineTo(float X, float Y);
    void Line(float X1, float Y1, float X2, float Y2);
    void Line(QPoint P1, QPoint P2);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void RectangleMinMax(int X1, int Y1, int X2, int Y2);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Circle(double X, double Y, double Radius);
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4, float XC, float YC, float Radius);
    void DrawArc(double XC, double YC, double Radius, double StartAngle, double SweepAngle);
    void DrawDXFArc(
        double XC, double YC, double Radius, double StartAngle, double SweepAngle, double SAngle, double EAngle);
    void Polygon(const QList<QPoint>& Points);
    void PolygonF(const TArrayOfTPointF& Points);
    void Polyline(const QList<QPoint>& Points);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void FillRect(const CanvasRect& Rect);
    void ClearBackground(TColor AColor);
    TColor GetPixel(int X, int Y);
    void SetPixel(int X, int Y, TColor Value);

    void TextOut(int X, int Y, const QString& Text);
    void TextRect(const CanvasRect& Rect, int X, int Y, const QString& Text);
    int TextWidth(const QString& Text);
    int TextHeight(const QString& Text);
    void CanvasTextRect(int X, int Y, const QString& S);
    float FontSizeMul(float AFontSize);
    void AfiseazaTextRotit90(int DepXText, int DepYText, const QString& S, bool swCoordonateCentru);
    void SetTextAlign(TAlignment Aliniere);
    TTextAlign TextAlign() const { return FTextAlign; }

    void WriteToCanvas();
    bool SaveToFile(const QString& AFileName);
    bool SaveToStream(QIODevice& AStream, const QString& AFormatExt);
    void SetSize(int AWidth, int AHeight, TColor AColor);
    void SetRect(const CanvasRect& ARect);
    void LinieIngrosata(float X, float Y);

    void SetBrushBitmap(const QImage& ABmp, const QString& ABmpName);
    void SetBrushImage32(const QImage& AImg32, const QString& ABmpName);
    void SetBrushImage32Offset(QPoint AOffset);
    void ResetBrushBitmap();
    void SetLastBrushBitmap();
    int LastBrushImageWidth();
    int LastBrushImageHeight();

private:
    friend class TVCLPenEml;
    friend class TVCLBrushEml;
    friend class TVCLFontEml;

    void Init(TKVGraphicsGlobal* AKVGraphicsGlobal, Canvas* ACanvas, const CanvasRect& ARect, int DPI, bool AUseDXF,
        TLibDrawType ALibDrawType);
    bool None() const { return FLibDrawType == TLibDrawType::ldtNone; }
    bool OnImg32() const { return FLibDrawType == TLibDrawType::ldtImage32 && FImg32; }
    void SyncPen();
    void SyncBrush();
    void SyncFont();

    TKVGraphicsGlobal* FKVGraphicsGlobal = nullptr;
    Canvas* FCanvas = nullptr;
    int FCanvasDPI = 96;
    float FFontScale = 1;
    TLibDrawType FLibDrawType = TLibDrawType::ldtGdi;
    bool FUseDXF = false;
    float FX = 0, FY = 0;
    bool FReady = false;
    QImage FLastBrushBitmap;
    QImage FLastBrushImg32;
    QString FLastBrushBitmapName;
    std::unique_ptr<TVCLPenEml> FKVPen;
    std::unique_ptr<TVCLBrushEml> FKVBrush;
    std::unique_ptr<TVCLFontEml> FKVFont;
    TTextAlign FTextAlign = TTextAlign::Leading;
    std::unique_ptr<TPXDXFBase> FDXFCanvas;
    std::unique_ptr<TGdiPlusPath> FGPCanvas;
    std::unique_ptr<TImg32FontManager> FOwnFontManager; // declared before the bitmap that uses it
    std::unique_ptr<TImg32Canvas> FOwnImg32;
    TImg32Canvas* FImg32 = nullptr;
    bool FParentImg32 = false;
    CanvasRect FRect;
    TColor FBackgroundColor = clWhite;
};

// True when red, green and blue (the low three bytes as they are) add up below 200.
bool IsDarkColor(TColor AColor);

} // namespace vitralo

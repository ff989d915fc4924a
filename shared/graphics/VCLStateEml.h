#pragma once
// Pen, brush and font of the canvas facade: each keeps its own values and
// passes every change on to the back-end in use.
#include "platform/canvas/CanvasTypes.h"

#include <QString>

namespace vitralo {

class Canvas;
class TVCLCanvasEml;

class TVCLPenEml {
public:
    explicit TVCLPenEml(TVCLCanvasEml& AKVCanvas) : FKVCanvas(AKVCanvas) { }
    TColor Color() const;
    void SetColor(TColor AValue);
    TPenMode Mode() const;
    void SetMode(TPenMode AValue);
    TPenStyle Style() const;
    void SetStyle(TPenStyle AValue);
    int Width() const;
    void SetWidth(int AValue); // 0 is kept as 1

private:
    bool OwnValues() const;
    TVCLCanvasEml& FKVCanvas;
    TColor FColor = clBlack;
    TPenMode FMode = TPenMode::pmCopy;
    TPenStyle FStyle = TPenStyle::psSolid;
    int FWidth = 1;
};

class TVCLBrushEml {
public:
    explicit TVCLBrushEml(TVCLCanvasEml& AKVCanvas) : FKVCanvas(AKVCanvas) { }
    TColor Color() const;
    void SetColor(TColor AValue);
    int Alpha() const { return FAlpha; }
    void SetAlpha(int AValue) { FAlpha = AValue & 0xFF; }
    TBrushStyle Style() const;
    void SetStyle(TBrushStyle AValue);

private:
    bool OwnValues() const;
    TVCLCanvasEml& FKVCanvas;
    TColor FColor = clBlack;
    int FAlpha = 255;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
};

class TVCLFontEml {
public:
    // Starts from the target canvas's font, or '' 8 points black without one.
    explicit TVCLFontEml(TVCLCanvasEml& AKVCanvas);
    TColor Color() const;
    void SetColor(TColor AValue);
    QString Name() const;
    void SetName(const QString& AValue); // empty or unchanged: ignored
    int Size() const;
    void SetSize(int AValue);
    TFontStyles Style() const;
    void SetStyle(TFontStyles AValue);
    // Unless a DXF list is active or there is no target: the target font takes AFont.
    void Assign(const CanvasFont& AFont);
    Canvas* TargetCanvas() const;
    CanvasFont* Font() const; // the target canvas's font

private:
    bool OwnValues() const;
    TVCLCanvasEml& FKVCanvas;
    TColor FColor = clBlack;
    QString FName;
    int FSize = 8;
    TFontStyles FStyle = 0;
};

} // namespace vitralo

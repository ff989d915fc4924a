#include "shared/graphics/VCLStateEml.h"

#include "platform/canvas/Canvas.h"
#include "shared/graphics/Img32Canvas.h"
#include "shared/graphics/VCLCanvasEml.h"

namespace vitralo {

// Pen ------------------------------------------------------------------------

bool TVCLPenEml::OwnValues() const
{
    return FKVCanvas.DXFActive() || !FKVCanvas.FCanvas || FKVCanvas.FLibDrawType == TLibDrawType::ldtImage32;
}

TColor TVCLPenEml::Color() const { return OwnValues() ? FColor : FKVCanvas.FCanvas->pen().color; }

TPenMode TVCLPenEml::Mode() const { return OwnValues() ? FMode : FKVCanvas.FCanvas->pen().mode; }

TPenStyle TVCLPenEml::Style() const { return OwnValues() ? FStyle : FKVCanvas.FCanvas->pen().style; }

int TVCLPenEml::Width() const { return OwnValues() ? FWidth : FKVCanvas.FCanvas->pen().width; }

void TVCLPenEml::SetColor(TColor AValue)
{
    FColor = AValue;
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->pen().color = AValue;
}

void TVCLPenEml::SetMode(TPenMode AValue)
{
    FMode = AValue;
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->pen().mode = AValue;
}

void TVCLPenEml::SetStyle(TPenStyle AValue)
{
    FStyle = AValue;
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->pen().style = AValue;
}

void TVCLPenEml::SetWidth(int AValue)
{
    FWidth = AValue == 0 ? 1 : AValue;
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->pen().width = FWidth;
}

// Brush ----------------------------------------------------------------------

bool TVCLBrushEml::OwnValues() const { return FKVCanvas.DXFActive() || !FKVCanvas.FCanvas; }

TColor TVCLBrushEml::Color() const { return OwnValues() ? FColor : FKVCanvas.FCanvas->brush().color; }

TBrushStyle TVCLBrushEml::Style() const { return OwnValues() ? FStyle : FKVCanvas.FCanvas->brush().style; }

void TVCLBrushEml::SetColor(TColor AValue)
{
    if (FKVCanvas.None())
        return;
    FColor = AValue;
    if (FKVCanvas.OnImg32())
        FKVCanvas.FImg32->SetBrushImg32(QImage());
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->brush().color = AValue;
}

void TVCLBrushEml::SetStyle(TBrushStyle AValue)
{
    FStyle = AValue;
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->brush().style = AValue;
    if (AValue == TBrushStyle::bsClear)
        FKVCanvas.ResetBrushBitmap();
}

// Font -----------------------------------------------------------------------

TVCLFontEml::TVCLFontEml(TVCLCanvasEml& AKVCanvas) : FKVCanvas(AKVCanvas)
{
    if (FKVCanvas.FCanvas && !FKVCanvas.DXFActive()) {
        const CanvasFont& font = FKVCanvas.FCanvas->font();
        FName = font.name;
        FSize = font.size;
        FStyle = font.style;
        FColor = font.color;
    }
}

bool TVCLFontEml::OwnValues() const { return FKVCanvas.DXFActive() || !FKVCanvas.FCanvas || FKVCanvas.FImg32; }

Canvas* TVCLFontEml::TargetCanvas() const { return FKVCanvas.FCanvas; }

CanvasFont* TVCLFontEml::Font() const { return FKVCanvas.FCanvas ? &FKVCanvas.FCanvas->font() : nullptr; }

TColor TVCLFontEml::Color() const { return OwnValues() ? FColor : FKVCanvas.FCanvas->font().color; }

QString TVCLFontEml::Name() const { return OwnValues() ? FName : FKVCanvas.FCanvas->font().name; }

int TVCLFontEml::Size() const { return OwnValues() ? FSize : FKVCanvas.FCanvas->font().size; }

TFontStyles TVCLFontEml::Style() const { return OwnValues() ? FStyle : FKVCanvas.FCanvas->font().style; }

void TVCLFontEml::SetColor(TColor AValue)
{
    FColor = AValue;
    if (FKVCanvas.FImg32)
        FKVCanvas.FImg32->SetFontRGBColor(AValue);
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->font().color = AValue;
}

void TVCLFontEml::SetName(const QString& AValue)
{
    if (AValue.isEmpty() || AValue == Name())
        return;
    FName = AValue;
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->font().name = AValue;
}

void TVCLFontEml::SetSize(int AValue)
{
    if (AValue == Size())
        return;
    FSize = AValue;
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->font().size = AValue;
}

void TVCLFontEml::SetStyle(TFontStyles AValue)
{
    if (AValue == Style())
        return;
    FStyle = AValue;
    if (!FKVCanvas.DXFActive() && FKVCanvas.FCanvas)
        FKVCanvas.FCanvas->font().style = AValue;
}

void TVCLFontEml::Assign(const CanvasFont& AFont)
{
    if (FKVCanvas.DXFActive() || !FKVCanvas.FCanvas)
        return;
    FKVCanvas.FCanvas->font() = AFont;
    FColor = AFont.color;
    FName = AFont.name;
    FSize = AFont.size;
    FStyle = AFont.style;
}

} // namespace vitralo

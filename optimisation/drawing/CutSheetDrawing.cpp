/*
 * Draws one sheet of a cutting layout, with its pieces, kerfs, remainders and texts. Tipareste
 * checks the indices, adapts the fonts, works out the pixels per millimetre and hands the sheet to
 * DesenCoala. That class walks the tree of cuts once per layer: waste dots first, then kerfs and
 * labels, then the optional coordinates and dimensions, so later layers lie over earlier ones.
 * Each walk starts at the lower left corner and passes every remainder its own corner, with y
 * falling as the drawing goes up. The canvas's pen, brush and font are shared state, so each walk
 * sets what it needs before it draws.
 */
#include "optimisation/drawing/CutSheetDrawing.h"

#include "optimisation/model/OptiGeamBaza.h"
#include "platform/canvas/Canvas.h"
#include "platform/numerics/DelphiMath.h"
#include "platform/numerics/FloatText.h"
#include "platform/numerics/NumericErrors.h"
#include "shared/graphics/VCLCanvasEml.h"
#include "shared/product/MessageTable.h"

#include <algorithm>

namespace vitralo {

namespace {

constexpr TColor culoareTaietura = 0xC0C0C0; // kerf strips: silver
constexpr int mesajRest = 25; // "Rest" in the message table

int nearest(double v) { return static_cast<int>(Round(v)); }

QString numar(double v) { return FloatToStr(v); }

// One drawing of one sheet: the scale, the glass type's kerf and waste
// limits, the canvas and the facade for turned texts.
class DesenCoala {
public:
    // The glass, canvas, facade and settings are held by reference and must outlive this object.
    DesenCoala(const TGeamOpti& geam, Canvas& canvas, TVCLCanvasEml& facade, double k, const TSetariDesen& setari,
        TTipAfisIdentificare tip)
        : FGeam(geam), FCanvas(canvas), FFacade(facade), FK(k), FG(geam.Setari.GrosimeDisc), FSetari(setari), FTip(tip)
    {
    }

    // The value h is the sheet's height in pixels. It is the y of the lower edge, from which all
    // the walks measure upwards.
    void deseneaza(const TOptimizat& coala, int h)
    {
        // Outline with the canvas's current pen and brush.
        FCanvas.rectangle(0, h, nearest(coala.X * FK) + 1, 1);
        const TPasTaiere* root = coala.PasTaiere.get();
        trecereResturi(root, 0, h);
        trecereGeamuri(root, 0, h);
        if (FSetari.swAfiseazaCoord)
            trecereCoordonate(root, 0, h, 0, 0);
        if (FSetari.swAfiseazaDim)
            trecereDimensiuni(root, 0, h);
    }

private:
    // Size of the piece cut from this node, whereas n.X and n.Y are the size of the whole
    // rectangle the node covers.
    double pw(const TPasTaiere& n) const { return n.XGeam(); }
    double ph(const TPasTaiere& n) const { return n.YGeam(); }

    // Pixel positions of the two remainders, behind the kerf of the first cut.
    QPointF pozitieRest1(const TPasTaiere& n, double x0, double y0) const
    {
        // For a piece of 400 x 300 with a kerf of 4 at 0.5 pixels per millimetre, a vertical first
        // cut puts this remainder 202 pixels to the right of the corner. A horizontal one puts it
        // 152 pixels above.
        if (n.PrimaTaiere == TDirTaiere::dtVERT)
            return {x0 + (pw(n) + FG) * FK, y0};
        return {x0, y0 - (ph(n) + FG) * FK};
    }
    // The second remainder lies on the other side of the piece: above it after a vertical first
    // cut, to its right after a horizontal one.
    QPointF pozitieRest2(const TPasTaiere& n, double x0, double y0) const
    {
        if (n.PrimaTaiere == TDirTaiere::dtVERT)
            return {x0, y0 - (ph(n) + FG) * FK};
        return {x0 + (pw(n) + FG) * FK, y0};
    }

    // Hands each existing remainder and its corner to the visitor. Corners stay unrounded doubles
    // all the way down, so rounding errors do not add up with the depth of the tree.
    template <typename Visit> void continua(const TPasTaiere& n, double x0, double y0, Visit&& visit)
    {
        if (n.Rest1) {
            const QPointF p = pozitieRest1(n, x0, y0);
            visit(n.Rest1.get(), p.x(), p.y());
        }
        if (n.Rest2) {
            const QPointF p = pozitieRest2(n, x0, y0);
            visit(n.Rest2.get(), p.x(), p.y());
        }
    }

    // Waste leaves get diagonal rows of dots, ten pixels apart.
    void trecereResturi(const TPasTaiere* n, double x0, double y0)
    {
        if (!n)
            return;
        // A node with a piece is not a leaf; waste can only lie in its remainders.
        if (n->Geam) {
            continua(*n, x0, y0, [this](const TPasTaiere* r, double x, double y) { trecereResturi(r, x, y); });
            return;
        }
        // Leaves without area and leaves worth keeping get no dots; the latter are labelled in
        // trecereGeamuri.
        if (n->X <= 0 || n->Y <= 0 || !EsteRestPierdere(FGeam.Setari.AruncaXsauY, FGeam.Setari.AruncaXsiY, n->X, n->Y))
            return;
        // The insets at the left, right and top keep the dots off the lines around the leaf.
        const auto l = Ceil(x0) + 2;
        const auto r = Floor(x0 + n->X * FK) - 1;
        const auto t = Ceil(y0 - n->Y * FK) + 2;
        const auto b = Floor(y0);
        int m = 0;
        // Each row is two pixels lower and starts two pixels further right, and the fifth step
        // returns to the start. With l = 12, the first row has dots at 12, 22, 32 and the next at
        // 14, 24, 34, which makes the diagonals.
        for (auto row = t; row <= b; row += 2) {
            for (auto col = l + m; col <= r; col += 10)
                FCanvas.setPixel(static_cast<int>(col), static_cast<int>(row), clBlack);
            m += 2;
            if (m == 10)
                m = 0;
        }
    }

    // A filled strip between two corners; its larger coordinates take the far pixel in.
    void fasie(double xa, double ya, double xb, double yb)
    {
        // The corners may come in any order, since y falls upwards. A kerf thinner than a pixel
        // still shows: if both x values round to 50, the rectangle runs from 50 to 51.
        const int x1 = nearest(xa), y1 = nearest(ya), x2 = nearest(xb), y2 = nearest(yb);
        FCanvas.rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    }

    // The first cut crosses the whole node, so its strip takes the full n.Y or n.X. The second
    // only separates the piece from what is left beside it, so its strip stops at the piece's
    // edge. A strip is drawn only when the remainder behind it has some extent in that direction.
    void fasiiTaietura(const TPasTaiere& n, double x0, double y0)
    {
        const double pwk = pw(n) * FK, phk = ph(n) * FK;
        const double pwg = (pw(n) + FG) * FK, phg = (ph(n) + FG) * FK;
        if (n.PrimaTaiere == TDirTaiere::dtVERT) {
            if (n.Rest1 && n.Rest1->X > 0)
                fasie(x0 + pwk, y0 - n.Y * FK, x0 + pwg, y0);
            if (n.Rest2 && n.Rest2->Y > 0)
                fasie(x0, y0 - phg, x0 + pwk, y0 - phk);
        } else {
            if (n.Rest1 && n.Rest1->Y > 0)
                fasie(x0, y0 - phg, x0 + n.X * FK, y0 - phk);
            if (n.Rest2 && n.Rest2->X > 0)
                fasie(x0 + pwk, y0 - phk, x0 + pwg, y0);
        }
    }

    // Replaces the whole canvas font, then sets the wanted style over the one stored in the
    // settings.
    void fontul(const CanvasFont& font, TFontStyles style)
    {
        FCanvas.font() = font;
        FCanvas.font().style = style;
    }

    // One label line clipped to the rectangle, centred on cx.
    void eticheta(const CanvasRect& clip, double cx, double top, const QString& text, double maxWidth, bool bold)
    {
        // A negative maxWidth means no limit. With a limit, a text that is too wide starts at the
        // left end of the allowed width, so its beginning stays visible: at a limit of 58 and a
        // text of 100 pixels it starts at cx - 29 and the clip cuts its tail.
        double w = FCanvas.textWidth(text);
        if (maxWidth >= 0)
            w = std::min(w, maxWidth);
        if (bold) {
            FCanvas.font().style = fsBold;
            FCanvas.font().size += 2;
        }
        FCanvas.textRect(clip, nearest(cx - w / 2), nearest(top), text);
        // The style goes back to plain, not to what it was before. Callers that pass true should
        // therefore have set a plain font; eticheteRest sets bold itself and passes false.
        if (bold) {
            FCanvas.font().style = 0;
            FCanvas.font().size -= 2;
        }
    }

    // Takes the lower left corner and the size in pixels, and draws the edges in a little. A 100 x
    // 50 area at (0, 200) gives left 1, top 152, right 98 and bottom 201.
    CanvasRect decupare(double x0, double y0, double latime, double inaltime) const
    {
        return {nearest(x0 + 1), nearest(y0 - inaltime + 2), nearest(x0 + latime - 2), nearest(y0 + 1)};
    }

    void eticheteGeam(const TPasTaiere& n, double x0, double y0)
    {
        const TDeOptimizat& geam = *n.Geam;
        const double pwk = pw(n) * FK, phk = ph(n) * FK;
        const double cx = x0 + pwk / 2, cy = y0 - phk / 2;
        const CanvasRect clip = decupare(x0, y0, pwk, phk);
        const double cap = pwk - 2;
        const QString unitate = QString::number(geam.NrCrt) + '-' + geam.Fata;
        auto inaltime = [this](const QString& s) { return static_cast<double>(FCanvas.textHeight(s)); };
        switch (FTip) {
        case TTipAfisIdentificare::taiNumeComDesc1Desc2:
            eticheta(clip, cx, cy - inaltime(geam.NumeCom), geam.NumeCom, cap, false);
            eticheta(clip, cx, cy + 6, geam.Descriere, cap, false);
            eticheta(clip, cx, cy + inaltime(geam.Descriere) + 6, geam.Descriere2, cap, true);
            break;
        case TTipAfisIdentificare::taiNrCrtFata:
            eticheta(clip, cx, cy - inaltime(unitate), unitate, cap, true);
            break;
        case TTipAfisIdentificare::taiNumeComDesc1NrCrtFata:
            eticheta(clip, cx, cy - inaltime(geam.NumeCom), geam.NumeCom, cap, false);
            eticheta(clip, cx, cy + 6, geam.Descriere, cap, false);
            eticheta(clip, cx, cy + inaltime(geam.Descriere) + 6, unitate, cap, true);
            break;
        case TTipAfisIdentificare::taiNumeCom_Desc1_Desc2_NrCrtFata: {
            // An empty order name still takes its line, so the others keep their places.
            const QString nume = geam.NumeCom.isEmpty() ? QStringLiteral(" ") : geam.NumeCom;
            // All four lines are spaced by the height of the first: at 12 pixels the tops are cy -
            // 24, cy - 12, cy and cy + 12, which centres the block.
            const double h1 = inaltime(nume);
            eticheta(clip, cx, cy - 2 * h1, nume, cap, false);
            eticheta(clip, cx, cy - h1, geam.Descriere, cap, false);
            eticheta(clip, cx, cy, geam.Descriere2, cap, false);
            eticheta(clip, cx, cy + h1, unitate, cap, true);
            break;
        }
        }
    }

    void eticheteRest(const TPasTaiere& n, double x0, double y0)
    {
        FCanvas.brush().style = TBrushStyle::bsClear;
        FCanvas.pen().style = TPenStyle::psSolid;
        fontul(FSetari.FFontDesc, fsBold);
        const double xk = n.X * FK, yk = n.Y * FK;
        const double cx = x0 + xk / 2, cy = y0 - yk / 2;
        const CanvasRect clip = decupare(x0, y0, xk, yk);
        const QString rest = MessageTable(mesajRest).toUpper();
        const QString cod = '(' + QString::number(n.CodRest) + ')';
        const QString dim = '(' + QString::number(n.X) + 'x' + QString::number(n.Y) + ')';
        // Only this line is limited in width. The code and the size below pass -1, so they stay
        // centred even when wider than the remainder, and the clip cuts them at both ends.
        eticheta(clip, cx, cy - FCanvas.textHeight(rest), rest, xk - 2, false);
        eticheta(clip, cx, cy + 6, cod, -1, false);
        eticheta(clip, cx, cy + 6 + FCanvas.textHeight(cod), dim, -1, false);
    }

    void trecereGeamuri(const TPasTaiere* n, double x0, double y0)
    {
        if (!n)
            return;
        if (n->Geam) {
            // Set again at every node, because the labels of the node before leave the brush
            // clear.
            FCanvas.brush().style = TBrushStyle::bsSolid;
            FCanvas.brush().color = culoareTaietura;
            FCanvas.pen().style = TPenStyle::psSolid;
            fasiiTaietura(*n, x0, y0);
            FCanvas.brush().style = TBrushStyle::bsClear;
            fontul(FSetari.FFontDesc, 0);
            eticheteGeam(*n, x0, y0);
            continua(*n, x0, y0, [this](const TPasTaiere* r, double x, double y) { trecereGeamuri(r, x, y); });
        } else if (!EsteRestPierdere(FGeam.Setari.AruncaXsauY, FGeam.Setari.AruncaXsiY, n->X, n->Y)) {
            // A leaf that is not waste is a remainder to keep, so it gets its code and size
            // instead of dots.
            eticheteRest(*n, x0, y0);
        }
    }

    void trecereDimensiuni(const TPasTaiere* n, double x0, double y0)
    {
        // Only pieces are measured here; remainders already carry their size in their label.
        if (!n || !n->Geam)
            return;
        FCanvas.brush().style = TBrushStyle::bsClear;
        FCanvas.pen().style = TPenStyle::psSolid;
        fontul(FSetari.FFontDim, 0);
        const double pwk = pw(*n) * FK, phk = ph(*n) * FK;
        const double cx = x0 + pwk / 2, cy = y0 - phk / 2;
        // The text is the real size, not the scaled one. The width stands on the lower edge, the
        // height along the left edge.
        const QString latime = numar(pw(*n));
        FCanvas.textOut(
            nearest(cx - FCanvas.textWidth(latime) / 2.0), nearest(y0 - FCanvas.textHeight(latime)), latime);
        const QString inaltime = numar(ph(*n));
        const double h = FCanvas.textHeight(inaltime);
        if (FSetari.FFontDimRotit90)
            FFacade.AfiseazaTextRotit90(nearest(x0 + h / 2), nearest(cy), inaltime, true);
        else
            FCanvas.textOut(nearest(x0 + 2), nearest(cy - h / 2 + 3), inaltime);
        continua(*n, x0, y0, [this](const TPasTaiere* r, double x, double y) { trecereDimensiuni(r, x, y); });
    }

    void marcaX(const TPasTaiere& n, double x0, double y0, double xm)
    {
        // The position of the piece's far edge, where the kerf begins: a piece 300 wide starting
        // at 404 is marked 704.
        const QString text = numar(xm + pw(n));
        const double w = FCanvas.textWidth(text), h = FCanvas.textHeight(text);
        if (FSetari.FFontDimRotit90)
            FFacade.AfiseazaTextRotit90(nearest(x0 + pw(n) * FK), nearest(y0 - h), text, true);
        else
            FCanvas.textOut(nearest(x0 + pw(n) * FK - w / 2), nearest(y0 - h - 2), text);
    }

    // Same as marcaX for the vertical direction, but this text is never turned.
    void marcaY(const TPasTaiere& n, double x0, double y0, double ym)
    {
        const QString text = numar(ym + ph(n));
        const double h = FCanvas.textHeight(text);
        FCanvas.textOut(nearest(x0 + 5), nearest(y0 - ph(n) * FK - h / 2), text);
    }

    // Cut positions in millimetres from the origin corner, kerfs included.
    void trecereCoordonate(const TPasTaiere* n, double x0, double y0, double xm, double ym)
    {
        if (!n || !n->Geam)
            return;
        FCanvas.brush().style = TBrushStyle::bsSolid;
        FCanvas.brush().color = clWhite;
        fontul(FSetari.FFontDim, 0);
        const bool vert = n->PrimaTaiere == TDirTaiere::dtVERT;
        if (vert) {
            // An edge is marked only when a remainder with some extent lies behind it, as
            // otherwise no cut is made there.
            if (n->Rest1 && n->Rest1->X > 0)
                marcaX(*n, x0, y0, xm);
            if (n->Rest2 && n->Rest2->Y > 0)
                marcaY(*n, x0, y0, ym);
        } else {
            if (n->Rest1 && n->Rest1->Y > 0)
                marcaY(*n, x0, y0, ym);
            if (n->Rest2 && n->Rest2->X > 0)
                marcaX(*n, x0, y0, xm);
        }
        // Where the remainders begin, past the kerf: a piece of 400 at 0 with a kerf of 4 gives
        // 404.
        const double dupaX = xm + pw(*n) + FG, dupaY = ym + ph(*n) + FG;
        if (n->Rest1) {
            const QPointF p = pozitieRest1(*n, x0, y0);
            // The millimetre origin must move along the same axis as the pixel corner from
            // pozitieRest1, or the numbers would no longer match the places they are written at.
            // The same holds for Rest2 below.
            trecereCoordonate(n->Rest1.get(), p.x(), p.y(), vert ? dupaX : xm, vert ? ym : dupaY);
        }
        if (n->Rest2) {
            const QPointF p = pozitieRest2(*n, x0, y0);
            trecereCoordonate(n->Rest2.get(), p.x(), p.y(), vert ? xm : dupaX, vert ? dupaY : ym);
        }
    }

    const TGeamOpti& FGeam;
    Canvas& FCanvas;
    TVCLCanvasEml& FFacade;
    double FK;
    double FG;
    const TSetariDesen& FSetari;
    TTipAfisIdentificare FTip;
};

// The fonts at the drawing's resolution: points that stay points when the
// canvas has a resolution of its own.
TSetariDesen IncarcaFonturi(const TSetariDesen& setari, const Canvas& canvas, int DPI)
{
    // Works on a copy, so the caller's settings keep their sizes and can be used again at another
    // resolution.
    TSetariDesen result = setari;
    const int ppi = canvas.pixelsPerInchX();
    // A 10 point font for 300 DPI on a canvas of 96 pixels per inch becomes 31. A canvas that
    // reports no resolution keeps the size as it is, which also avoids dividing by zero.
    for (CanvasFont* font : {&result.FFontDim, &result.FFontDesc})
        font->size = ppi > 0 ? nearest(static_cast<double>(DPI) * font->size / ppi) : font->size;
    return result;
}

} // namespace

void Tipareste(const TOptiGeamBaza& ABaza, int IndiceCod, int IndiceCoala, TKVGraphicsGlobal* AKVGraphicsGlobal,
    Canvas& Suprafata, int DPI, double Scara, TTipAfisIdentificare TipAfisIdentificare, const TSetariDesen& ASetari)
{
    // Both indices are checked before the canvas is touched, so a bad one throws without leaving a
    // partial drawing.
    if (IndiceCod < 0 || IndiceCod >= static_cast<int>(ABaza.ListaGeamuri.size()))
        throw ERangeError(QStringLiteral("Range check error"));
    const TGeamOpti& geam = ABaza.ListaGeamuri[IndiceCod];
    if (IndiceCoala < 0 || IndiceCoala >= static_cast<int>(geam.Opti.size()))
        throw ERangeError(QStringLiteral("Range check error"));
    const TOptimizat& coala = geam.Opti[IndiceCoala];

    TVCLCanvasEml facade(AKVGraphicsGlobal, &Suprafata, CanvasRect {}, DPI, false, TLibDrawType::ldtDefault);
    // Must stay a named local, because DesenCoala keeps a reference to it while drawing.
    const TSetariDesen setari = IncarcaFonturi(ASetari, Suprafata, DPI);
    Suprafata.font().color = clBlack;
    Suprafata.setTextFlags(0);
    // Pixels per millimetre, at 25.4 mm to the inch: 254 DPI at a scale of 0.1 gives 1, so a sheet
    // 2000 mm high takes 2000 pixels.
    const double k = DPI / 25.4 * Scara;
    DesenCoala desen(geam, Suprafata, facade, k, setari, TipAfisIdentificare);
    desen.deseneaza(coala, nearest(coala.Y * k));
    facade.WriteToCanvas();
}

} // namespace vitralo

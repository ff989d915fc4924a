// "DXF per geam" and "DXF comasat": one drawing per sheet with its outline,
// its cuts and, when asked, a hole in every pane corner.
#include "optimisation/export/CutLines.h"
#include "optimisation/export/ExportHandlers.h"
#include "shared/dxf/Dxf.h"

namespace vitralo {

namespace {

TArrayOfTCerc GauriColturi(const TOptimizat& coala, const TSetariGauri& gauri)
{
    TArrayOfTCerc cercuri;
    if (!(gauri.Raza > 0))
        return cercuri;
    const double d = gauri.DistGaura;
    const double r = gauri.Raza;
    ParcurgeNoduriCuGeam(coala.PasTaiere.get(), [&](const TPasTaiere& n, int x, int y) {
        const double w = n.XGeam();
        const double h = n.YGeam();
        cercuri.push_back({x + d, y + d, r});
        cercuri.push_back({x + w - d, y + d, r});
        cercuri.push_back({x + d, y + h - d, r});
        cercuri.push_back({x + w - d, y + h - d, r});
    });
    return cercuri;
}

void ScrieDXFCoala(
    const QString& cale, const TOptimizat& coala, const TArrayOfTLinie& linii, const TArrayOfTCerc& cercuri)
{
    TPXDXF dxf;
    const double X = coala.X;
    const double Y = coala.Y;
    dxf.DrawLINE(0, 0, X, 0);
    dxf.DrawLINE(X, 0, X, Y);
    dxf.DrawLINE(X, Y, 0, Y);
    dxf.DrawLINE(0, Y, 0, 0);
    for (const TLinie& l : linii)
        dxf.DrawLINE(l.X1, l.Y1, l.X2, l.Y2);
    for (const TCerc& c : cercuri)
        dxf.DrawCIRCLE(c.X, c.Y, c.R);
    dxf.SaveToFile(cale, 1.0);
}

void ScrieDXFColi(const TContextComanda& context, bool comasat)
{
    const TGeamOpti& geam = context.Geam;
    const QString baza = NumeFisierOptimizare(geam);
    for (size_t i = 0; i < geam.Opti.size(); ++i) {
        const TOptimizat& coala = geam.Opti[i];
        const QString cale = context.Cale(baza + QLatin1Char('_') + QString::number(i + 1) + QStringLiteral(".DXF"));
        TArrayOfTLinie linii;
        if (comasat)
            LiniiTaiereOrdonate(coala, linii, false);
        else
            ExtrageLiniiTaiere(coala, linii, false);
        ScrieDXFCoala(cale, coala, linii, GauriColturi(coala, context.Gauri));
        context.Fisiere += QStringLiteral("\r\n") + cale;
    }
}

} // namespace

void HandlerDXFPerGeam(const TContextComanda& AContext) { ScrieDXFColi(AContext, false); }

void HandlerDXFComasat(const TContextComanda& AContext) { ScrieDXFColi(AContext, true); }

} // namespace vitralo

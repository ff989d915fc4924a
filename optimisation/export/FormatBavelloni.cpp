// "Bavelloni CUT": one .CUT file, a numbered program per sheet. Cuts keep
// 2 mm from the sheet edges and stop 1 mm short of the cut they run into.
#include "optimisation/export/CutLines.h"
#include "optimisation/export/ExportHandlers.h"

#include <algorithm>
#include <cmath>

namespace vitralo {

namespace {

bool Intre(int v, int a, int b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Whether the point lies on a cut it runs into: a vertical cut ends on a
// horizontal one, any other cut on a vertical one.
bool PeOAltaTaietura(const TArrayOfTLinie& copie, size_t j, int x, int y)
{
    const bool verticala = copie[j].DirTaiere == TDirTaiere::dtVERT;
    for (size_t k = 0; k < copie.size(); ++k) {
        if (k == j)
            continue;
        const TLinie& l = copie[k];
        if (verticala) {
            if (l.DirTaiere == TDirTaiere::dtORIZ && y == l.Y1 && Intre(x, l.X1, l.X2))
                return true;
        } else if (l.DirTaiere == TDirTaiere::dtVERT && x == l.X1 && Intre(y, l.Y1, l.Y2)) {
            return true;
        }
    }
    return false;
}

// Moves an end point 1 mm towards the other end of its own line.
void Retrage(int& capat, int celalalt)
{
    if (celalalt > capat)
        ++capat;
    else if (celalalt < capat)
        --capat;
}

} // namespace

void OpresteInainteDeIntersectii(TArrayOfTLinie& ALinii)
{
    const TArrayOfTLinie copie = ALinii;
    for (size_t j = 0; j < ALinii.size(); ++j) {
        const TLinie& original = copie[j];
        const bool verticala = original.DirTaiere == TDirTaiere::dtVERT;
        TLinie& l = ALinii[j];
        if (PeOAltaTaietura(copie, j, original.X1, original.Y1)) {
            if (verticala)
                Retrage(l.Y1, original.Y2);
            else
                Retrage(l.X1, original.X2);
        }
        if (PeOAltaTaietura(copie, j, original.X2, original.Y2)) {
            if (verticala)
                Retrage(l.Y2, original.Y1);
            else
                Retrage(l.X2, original.X1);
        }
    }
}

// Keeps a coordinate 2 mm inside the sheet.
namespace {

int Margine(int v, int latura)
{
    if (v < 2)
        v = 2;
    if (v > latura - 2)
        v = latura - 2;
    return v;
}

int Unghi(const TLinie& l)
{
    if (l.X1 < l.X2)
        return 0;
    if (l.X2 < l.X1)
        return 180;
    return l.Y1 < l.Y2 ? 90 : 270;
}

} // namespace

void HandlerBavelloniCUT(const TContextComanda& AContext)
{
    const TGeamOpti& geam = AContext.Geam;
    const QString baza = NumeFisierOptimizare(geam);
    const QString cale = AContext.Cale(baza + QStringLiteral(".CUT"));
    const QString cod16 = geam.Cod.left(16);
    const long long grosime = static_cast<long long>(std::nearbyint(geam.Grosime));
    auto nr = [](long long v) { return QString::number(v); };
    QString text;
    for (size_t i = 0; i < geam.Opti.size(); ++i) {
        const TOptimizat& coala = geam.Opti[i];
        const int program = NrProgramBavelloni;
        NrProgramBavelloni = NrProgramBavelloni >= 9999 ? 1 : NrProgramBavelloni + 1;

        TArrayOfTLinie linii;
        LiniiTaiereOrdonate(coala, linii, false);
        for (TLinie& l : linii) {
            for (int* x : {&l.X1, &l.X2})
                *x = Margine(*x, coala.X);
            for (int* y : {&l.Y1, &l.Y2})
                *y = Margine(*y, coala.Y);
        }
        OpresteInainteDeIntersectii(linii);

        text += QLatin1Char('%') + nr(program) + QStringLiteral("\r\n");
        text += QStringLiteral("N1(") + baza + QLatin1Char('_') + CuZerouri(static_cast<int>(i) + 1, 3) +
            QStringLiteral(")\r\n");
        text += QStringLiteral("N2E30000=") + nr(static_cast<long long>(coala.X) * 10) + QStringLiteral("E30001=") +
            nr(coala.Y) + QStringLiteral("E30002=") + QStringLiteral("%1").arg(grosime, 4, 10, QLatin1Char('0')) +
            QStringLiteral("\r\n");
        text += QStringLiteral("N3E30003=0001E30005=0000\r\n");
        text += QStringLiteral("N4E30004=0") + QString(12, QLatin1Char(' ')) + QStringLiteral("\r\n");
        text += QStringLiteral("N5(") + cod16.leftJustified(16, QLatin1Char(' ')) + QStringLiteral(")\r\n");
        text += QStringLiteral("(NUM ") + cod16 + QStringLiteral(")\r\n");
        text += QStringLiteral("E10028=0\r\nG77H9100\r\nM96\r\nG77N10N12\r\nG79E20002=0N6\r\nE30004=E30004+1\r\n"
                               "G76N4N4\r\nN6G77H9101\r\nM02\r\nG77H9700\r\nN10\r\nG59XL170YL171CL172\r\nEDL172\r\n"
                               "L918=0\r\n");
        for (const TLinie& l : linii) {
            if (l.X1 == l.X2 && l.Y1 == l.Y2)
                continue;
            text += QStringLiteral("L6=") + nr(l.X1) + QStringLiteral("L7=") + nr(l.Y1) + QStringLiteral("L8=") +
                nr(Unghi(l)) + QStringLiteral("L13=") + nr(l.X2) + QStringLiteral("L14=") + nr(l.Y2) +
                QStringLiteral("G77H9030\r\n");
        }
        text += QStringLiteral("ED0\r\nG59XYC\r\nN12\r\n");
    }
    text += QStringLiteral("\x13\r\n");
    ScrieText(cale, text);
    AContext.Fisiere += cale;
}

} // namespace vitralo

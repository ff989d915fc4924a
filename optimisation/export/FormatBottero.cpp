// "Bottero": one .opt file, one line per sheet, the cut positions stage by
// stage as hexadecimal tenths of a millimetre.
#include "optimisation/export/ExportHandlers.h"

namespace vitralo {

namespace {

QString Hex(long long v) { return QString::number(v, 16).toUpper(); }

class ScriereBottero {
public:
    explicit ScriereBottero(QString& linie) : FLinie(linie) { }

    void Nod(const TPasTaiere* nod, char etapa)
    {
        if (!nod || !nod->Geam)
            return;
        const TPasTaiere& n = *nod;
        const int w = n.XGeam();
        const int h = n.YGeam();
        if (n.PrimaTaiere == TDirTaiere::dtVERT) {
            switch (etapa) {
            case 'X':
                Vertical(n, w, h, 'X', 'Y');
                return;
            case 'Y':
                Token('Y', n.Y);
                Vertical(n, w, h, 'Z', 'W');
                return;
            case 'Z':
                Vertical(n, w, h, 'Z', 'W');
                return;
            case 'W':
                Token('W', n.Y);
                Vertical(n, w, h, 'Q', 'R');
                return;
            case 'Q':
                Vertical(n, w, h, 'Q', 'R');
                return;
            default:
                AfiseazaMesajCNC(CapatDeDomeniu);
                return;
            }
        }
        switch (etapa) {
        case 'X':
            Token('X', n.X);
            Orizontal(n, w, h, 'Y', 'Z');
            return;
        case 'Y':
            Orizontal(n, w, h, 'Y', 'Z');
            return;
        case 'Z':
            Token('Z', n.X);
            Orizontal(n, w, h, 'W', 'Q');
            return;
        case 'W':
            Orizontal(n, w, h, 'W', 'Q');
            return;
        case 'Q':
            Token('Q', n.X);
            Ultima(n, h);
            return;
        default:
            Ultima(n, h);
            return;
        }
    }

private:
    void Token(char etapa, long long v) { FLinie += QLatin1Char(etapa) + Hex(v * 10); }

    // The pane's width at `prima`, its height at `doua` when shorter than the node.
    void Vertical(const TPasTaiere& n, int w, int h, char prima, char doua)
    {
        Token(prima, w);
        if (h < n.Y) {
            Token(doua, h);
            Nod(n.Rest2.get(), doua);
        }
        Nod(n.Rest1.get(), prima);
    }

    void Orizontal(const TPasTaiere& n, int w, int h, char prima, char doua)
    {
        Token(prima, h);
        if (w < n.X) {
            Token(doua, w);
            Nod(n.Rest2.get(), doua);
        }
        Nod(n.Rest1.get(), prima);
    }

    // The last stage has no letter left for the pane's width: what stands
    // beside the pane cannot be written, and the user is told.
    void Ultima(const TPasTaiere& n, int h)
    {
        Token('R', h);
        Nod(n.Rest1.get(), 'R');
        if (AreGeamuri(n.Rest2.get()))
            AfiseazaMesajCNC(CapatDeDomeniu);
    }

    QString& FLinie;
};

} // namespace

void HandlerBottero(const TContextComanda& AContext)
{
    const TGeamOpti& geam = AContext.Geam;
    const QString cale = AContext.Cale(NumeFisierOptimizare(geam) + QStringLiteral(".opt"));
    QString text;
    for (size_t i = 0; i < geam.Opti.size(); ++i) {
        const TOptimizat& coala = geam.Opti[i];
        text += QStringLiteral("[P1H") + Hex(static_cast<long long>(i) + 1) + QLatin1Char('R') +
            Hex(static_cast<long long>(coala.X) * 10) + QLatin1Char('R') + Hex(static_cast<long long>(coala.Y) * 10);
        ScriereBottero(text).Nod(coala.PasTaiere.get(), 'X');
        text += QStringLiteral("]\r\n");
    }
    text += QStringLiteral("[P0H0]\r\n");
    ScrieText(cale, text);
    AContext.Fisiere += cale;
}

} // namespace vitralo

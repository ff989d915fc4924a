// "Mach3": one point file per sheet, the vertical cuts then the horizontal
// ones, each list merged and ordered on its own.
#include "optimisation/export/CutLines.h"
#include "optimisation/export/ExportHandlers.h"

#include <utility>

namespace vitralo {

namespace {

// Joins lines of one direction that touch end to start; a line is compared
// with every other, also the ones before it.
void UnesteMach3(TArrayOfTLinie& linii, bool verticale)
{
    auto inceput = [&](TLinie& l) -> int& { return verticale ? l.Y1 : l.X1; };
    auto sfarsit = [&](TLinie& l) -> int& { return verticale ? l.Y2 : l.X2; };
    auto axa = [&](const TLinie& l) { return verticale ? l.X1 : l.Y1; };
    for (TLinie& l : linii) {
        if (sfarsit(l) < inceput(l))
            std::swap(inceput(l), sfarsit(l));
    }
    for (size_t i = 0; i + 1 < linii.size(); ++i) {
        size_t j = 0;
        // A removal may shift the list under i; i is kept inside it.
        while (j < linii.size() && i < linii.size()) {
            TLinie& a = linii[i];
            TLinie& b = linii[j];
            if (inceput(a) == sfarsit(b) && axa(a) == axa(b)) {
                inceput(a) = inceput(b);
            } else if (sfarsit(a) == inceput(b) && axa(a) == axa(b)) {
                sfarsit(a) = sfarsit(b);
            } else {
                ++j;
                continue;
            }
            linii.erase(linii.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

} // namespace

void HandlerMach3(const TContextComanda& AContext)
{
    const TGeamOpti& geam = AContext.Geam;
    const QString numar = QString::number(geam.NrOpti);
    for (size_t i = 0; i < geam.Opti.size(); ++i) {
        const TOptimizat& coala = geam.Opti[i];
        const QString cale = AContext.Cale(numar + QLatin1Char('-') + QString::number(i) + QStringLiteral(".TXT"));
        TArrayOfTLinie toate;
        ExtrageLiniiTaiere(coala, toate, false);
        TArrayOfTLinie verticale, orizontale;
        for (const TLinie& l : toate)
            (l.DirTaiere == TDirTaiere::dtVERT ? verticale : orizontale).push_back(l);
        UnesteMach3(verticale, true);
        UnesteMach3(orizontale, false);
        verticale = OrdoneazaLiniiTaiere(verticale, 0, coala.Y);
        orizontale = OrdoneazaLiniiTaiere(orizontale, 0, 0);

        auto punct = [](long long x, long long y) {
            return QString::number(x) + QLatin1Char('+') + QString::number(y) + QStringLiteral("\r\n");
        };
        QString text = punct(0, 0) + punct(0, coala.Y);
        for (const TLinie& l : verticale)
            text += punct(l.X1, l.Y1) + punct(l.X2, l.Y2);
        text += punct(coala.X, 0) + punct(0, 0);
        for (const TLinie& l : orizontale)
            text += punct(l.X1, l.Y1) + punct(l.X2, l.Y2);
        ScrieText(cale, text);
        AContext.Fisiere += QStringLiteral("\r\n") + cale;
    }
}

} // namespace vitralo

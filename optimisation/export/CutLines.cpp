#include "optimisation/export/CutLines.h"

#include <cmath>
#include <utility>

namespace vitralo {

void ParcurgeNoduriCuGeam(
    const TPasTaiere* ARadacina, const std::function<void(const TPasTaiere& nod, int x, int y)>& AVizita)
{
    struct Pas {
        const TPasTaiere* nod;
        int x, y;
    };
    // An explicit stack: trees from a damaged stream may be deep.
    std::vector<Pas> stiva {{ARadacina, 0, 0}};
    while (!stiva.empty()) {
        const Pas pas = stiva.back();
        stiva.pop_back();
        if (!pas.nod || !pas.nod->Geam)
            continue;
        const TPasTaiere& n = *pas.nod;
        AVizita(n, pas.x, pas.y);
        const int w = n.XGeam();
        const int h = n.YGeam();
        // Rest1 goes on the stack first so that Rest2 is visited first.
        if (n.PrimaTaiere == TDirTaiere::dtVERT) {
            stiva.push_back({n.Rest1.get(), pas.x + w, pas.y});
            stiva.push_back({n.Rest2.get(), pas.x, pas.y + h});
        } else {
            stiva.push_back({n.Rest1.get(), pas.x, pas.y + h});
            stiva.push_back({n.Rest2.get(), pas.x + w, pas.y});
        }
    }
}

void ExtrageLiniiTaiere(const TOptimizat& ACoala, TArrayOfTLinie& ALinii, bool APullIn)
{
    ALinii.clear();
    auto corecteaza = [&](int v, int margine) {
        if (!APullIn)
            return v;
        if (v == 0)
            v = 1;
        if (v == margine)
            v = margine - 1;
        return v;
    };
    auto adauga = [&](int x1, int y1, int x2, int y2, TDirTaiere dir) {
        ALinii.push_back({corecteaza(x1, ACoala.X), corecteaza(y1, ACoala.Y), corecteaza(x2, ACoala.X),
            corecteaza(y2, ACoala.Y), dir});
    };
    ParcurgeNoduriCuGeam(ACoala.PasTaiere.get(), [&](const TPasTaiere& n, int x, int y) {
        const int w = n.XGeam();
        const int h = n.YGeam();
        if (n.PrimaTaiere == TDirTaiere::dtVERT) {
            if (w < n.X)
                adauga(x + w, y, x + w, y + n.Y, TDirTaiere::dtVERT);
            if (h < n.Y)
                adauga(x + w, y + h, x, y + h, TDirTaiere::dtORIZ);
        } else {
            if (h < n.Y)
                adauga(x, y + h, x + n.X, y + h, TDirTaiere::dtORIZ);
            if (w < n.X)
                adauga(x + w, y + h, x + w, y, TDirTaiere::dtVERT);
        }
    });
}

void UnesteLiniiColiniare(TArrayOfTLinie& ALinii)
{
    for (TLinie& l : ALinii) {
        if (l.X1 == l.X2 && l.Y2 < l.Y1)
            std::swap(l.Y1, l.Y2);
        if (l.Y1 == l.Y2 && l.X2 < l.X1)
            std::swap(l.X1, l.X2);
    }
    for (size_t j = 0; j + 1 < ALinii.size(); ++j) {
        size_t k = j + 1;
        while (k < ALinii.size()) {
            TLinie& a = ALinii[j];
            const TLinie& b = ALinii[k];
            // Both lines must lie along the same axis: a slanted line is never joined.
            const bool orizontala = a.Y1 == a.Y2 && b.Y1 == b.Y2;
            const bool verticala = a.X1 == a.X2 && b.X1 == b.X2;
            const bool aceeasiDir = a.DirTaiere == b.DirTaiere;
            bool unita = true;
            if (orizontala && a.X1 == b.X2 && a.Y1 == b.Y1 && aceeasiDir)
                a.X1 = b.X1;
            else if (orizontala && a.X2 == b.X1 && a.Y1 == b.Y1 && aceeasiDir)
                a.X2 = b.X2;
            else if (verticala && a.Y1 == b.Y2 && a.X1 == b.X1 && aceeasiDir)
                a.Y1 = b.Y1;
            else if (verticala && a.Y2 == b.Y1 && a.X1 == b.X1 && aceeasiDir)
                a.Y2 = b.Y2;
            else
                unita = false;
            if (unita)
                ALinii.erase(ALinii.begin() + static_cast<std::ptrdiff_t>(k));
            else
                ++k;
        }
    }
}

TArrayOfTLinie OrdoneazaLiniiTaiere(const TArrayOfTLinie& ALinii, int AStartX, int AStartY)
{
    TArrayOfTLinie ramase = ALinii;
    TArrayOfTLinie rezultat;
    rezultat.reserve(ramase.size());
    long long cx = AStartX;
    long long cy = AStartY;
    auto distanta = [&](int x, int y) {
        const double dx = static_cast<double>(x - cx);
        const double dy = static_cast<double>(y - cy);
        return std::sqrt(dx * dx + dy * dy);
    };
    while (!ramase.empty()) {
        double cea = 2147483647.0;
        size_t ales = 0;
        bool dinCapat = false;
        for (size_t i = 0; i < ramase.size(); ++i) {
            const double dStart = distanta(ramase[i].X1, ramase[i].Y1);
            if (dStart < cea) {
                cea = dStart;
                ales = i;
                dinCapat = false;
            }
            const double dCapat = distanta(ramase[i].X2, ramase[i].Y2);
            if (dCapat < cea) {
                cea = dCapat;
                ales = i;
                dinCapat = true;
            }
        }
        TLinie l = ramase[ales];
        if (dinCapat) {
            std::swap(l.X1, l.X2);
            std::swap(l.Y1, l.Y2);
        }
        rezultat.push_back(l);
        cx = l.X2;
        cy = l.Y2;
        ramase.erase(ramase.begin() + static_cast<std::ptrdiff_t>(ales));
    }
    return rezultat;
}

void LiniiTaiereOrdonate(const TOptimizat& ACoala, TArrayOfTLinie& ALinii, bool APullIn)
{
    TArrayOfTLinie lucru;
    ExtrageLiniiTaiere(ACoala, lucru, APullIn);
    UnesteLiniiColiniare(lucru);
    ALinii = OrdoneazaLiniiTaiere(lucru);
}

} // namespace vitralo

// Statistics of a result list and the choice between a run's result and the
// one a glass type already keeps.

#include "optimisation/engine/OptiGeam.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vitralo {

TSuprafeteOpti TOptiGeam::CalculeazaSuprafete(const TListaOptimizata& AOpti, int AruncaXsauY, int AruncaXsiY)
{
    TSuprafeteOpti s;
    for (const TOptimizat& o : AOpti) {
        s.SupTotal += std::int64_t(o.X) * o.Y;
        if (o.Coala)
            ++s.NrColi;
        else
            ++s.NrCapetiIn;
        PentruFiecareNod(o.PasTaiere.get(), [&](const TPasTaiere& nod) {
            if (nod.Geam) {
                s.SupUtil += std::int64_t(nod.Geam->X) * nod.Geam->Y;
                ++s.NrTai;
                if (nod.PrimaTaiere == TDirTaiere::dtORIZ) {
                    s.LungTai += nod.X;
                    if (nod.Geam->X < nod.X && nod.Rest2) {
                        s.LungTai += nod.Rest2->Y;
                        ++s.NrTai;
                    }
                } else {
                    s.LungTai += nod.Y;
                    if (nod.Geam->Y < nod.Y && nod.Rest2) {
                        s.LungTai += nod.Rest2->X;
                        ++s.NrTai;
                    }
                }
                return;
            }
            if (nod.X > 0 && nod.Y > 0 && !EsteRestPierdere(AruncaXsauY, AruncaXsiY, nod.X, nod.Y)) {
                const std::int64_t a = std::int64_t(nod.X) * nod.Y;
                s.SupCapeti += a;
                ++s.NrCapetiOut;
                const auto poz = std::find_if(
                    s.ListaSupCapeti.begin(), s.ListaSupCapeti.end(), [a](std::int64_t v) { return v <= a; });
                s.ListaSupCapeti.insert(poz, a);
            }
        });
    }
    s.Pierdere = ProcentCuDouaZecimale(s.SupTotal - s.SupUtil - s.SupCapeti, s.SupTotal);
    s.Capeti = ProcentCuDouaZecimale(s.SupCapeti, s.SupTotal);
    return s;
}

namespace {

// 0: the new offcuts are worse, 1: as good, 2: better.
int VerdictCapete(const TSuprafeteOpti& S, const TGeamOpti& G)
{
    const std::size_t n = std::size_t(std::max(0, std::min(G.vNrCapetiOut, S.NrCapetiOut)));
    auto suma = [n](const std::vector<std::int64_t>& v) {
        return std::accumulate(v.begin(), v.begin() + std::ptrdiff_t(std::min(n, v.size())), std::int64_t(0));
    };
    const std::int64_t sNew = suma(S.ListaSupCapeti);
    const std::int64_t sOld = suma(G.vListaSupCapeti);
    const std::size_t cNew = S.ListaSupCapeti.size();
    const std::size_t cOld = G.vListaSupCapeti.size();
    const std::int64_t A = S.SupCapeti;
    const std::int64_t B = std::llrint(G.vSupCapeti);
    if (sNew == sOld)
        return cNew < cOld ? 0 : (cNew == cOld ? 1 : 2);
    if (sNew > sOld)
        return (cNew >= cOld || 110 * A >= 100 * B || 90 * sNew >= 100 * sOld) ? 2 : 0;
    return (cOld < cNew && 100 * A > 110 * B && 100 * sNew > 90 * sOld) ? 2 : 0;
}

} // namespace

void TOptiGeam::PastreazaSolutiaMaiBuna(int AIndexGeam)
{
    if (Opti.empty())
        return;
    TGeamOpti& G = Baza->ListaGeamuri[std::size_t(AIndexGeam)];
    const TSuprafeteOpti S = CalculeazaSuprafete(Opti, G.Setari.AruncaXsauY, G.Setari.AruncaXsiY);
    bool accept = G.Opti.empty();
    if (!accept) {
        const int a = VerdictCapete(S, G);
        if (G.vNrColiIn > S.NrColi)
            accept = true;
        else if (G.vNrColiIn == S.NrColi)
            accept = a == 2 || (a == 1 && (G.vNrTai > S.NrTai || (G.vNrTai == S.NrTai && G.vLungTai > S.LungTai)));
    }
    if (accept) {
        G.Opti = std::move(Opti);
        G.vPierdere = S.Pierdere;
        G.vCapeti = S.Capeti;
        G.vNrCapetiIn = S.NrCapetiIn;
        G.vNrCapetiOut = S.NrCapetiOut;
        G.vNrColiIn = S.NrColi;
        G.vNrTai = S.NrTai;
        G.vLungTai = S.LungTai;
        G.vSupCapeti = double(S.SupCapeti);
        G.vListaSupCapeti = S.ListaSupCapeti;
    }
    Opti.clear();
    if (OnRefreshInformatiiAfis)
        OnRefreshInformatiiAfis(AIndexGeam);
}

} // namespace vitralo

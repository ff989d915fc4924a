#include "optimisation/model/GeamOpti.h"

namespace vitralo {

PDeOptimizat TGeamOpti::AdaugaGeamLaListaInit(
    const QString& ANumeCom, const QString& ADescriere, int ANrCrt, int X, int Y)
{
    TDeOptimizat piesa;
    piesa.NumeCom = ANumeCom;
    piesa.Descriere = ADescriere;
    piesa.NrCrt = ANrCrt;
    piesa.X = X;
    piesa.Y = Y;
    piesa.swFolosit = true;
    ListaInit.push_back(std::move(piesa));
    return &ListaInit.back();
}

double TGeamOpti::SupTotalIntratMP() const
{
    std::int64_t total = 0;
    for (const TOptimizat& o : Opti)
        total += std::int64_t(o.X) * o.Y;
    return double(total) / 1000000.0;
}

} // namespace vitralo

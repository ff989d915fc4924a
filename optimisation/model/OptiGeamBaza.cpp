#include "optimisation/model/OptiGeamBaza.h"

namespace vitralo {

void FreeTOptimizat(TOptimizat& AOpti) { AOpti.PasTaiere.reset(); }

void TOptiGeamBaza::FreeListaGeamuri()
{
    for (TGeamOpti& geam : ListaGeamuri) {
        geam.ListaInit.clear();
        geam.DeOptiInit.clear();
        geam.vListaSupCapeti.clear();
        for (TOptimizat& o : geam.Opti)
            FreeTOptimizat(o);
        geam.Opti.clear();
    }
    ListaGeamuri.clear();
}

void TOptiGeamBaza::FreeListaGeamuriOpti(int Pozitie)
{
    if (Pozitie < 0 || Pozitie >= int(ListaGeamuri.size()))
        return;
    TGeamOpti& geam = ListaGeamuri[std::size_t(Pozitie)];
    for (TOptimizat& o : geam.Opti)
        FreeTOptimizat(o);
    geam.Opti.clear();
    geam.vPierdere = 0.0;
    geam.vCapeti = 0.0;
    geam.vNrCapetiIn = 0;
    geam.vNrCapetiOut = 0;
    geam.vNrColiIn = 0;
}

PDeOptimizat TOptiGeamBaza::AdaugaGeamLaListaInit(const QString& Cod, const QString& Den, const QString& NumeCom,
    const QString& Descriere, int ANrCrt, int X, int Y, TSursaGeam ASursaGeam)
{
    TGeamOpti* gasit = nullptr;
    for (TGeamOpti& geam : ListaGeamuri) {
        if (geam.Cod == Cod) {
            gasit = &geam;
            break;
        }
    }
    if (gasit == nullptr) {
        TGeamOpti nou;
        nou.Cod = Cod;
        nou.Denumire = Den;
        nou.SursaGeam = ASursaGeam;
        ListaGeamuri.push_back(std::move(nou));
        gasit = &ListaGeamuri.back();
    }
    return gasit->AdaugaGeamLaListaInit(NumeCom, Descriere, ANrCrt, X, Y);
}

QString CifreDeInceput(const QString& AText)
{
    qsizetype n = 0;
    while (n < AText.size() && AText[n] >= QLatin1Char('0') && AText[n] <= QLatin1Char('9'))
        ++n;
    return AText.left(n);
}

} // namespace vitralo

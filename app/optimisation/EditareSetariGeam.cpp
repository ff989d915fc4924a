#include "app/optimisation/EditareSetariGeam.h"

#include "optimisation/engine/OptiGeam.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/numerics/FloatText.h"
#include "platform/numerics/IntText.h"

#include <algorithm>

namespace vitralo {

TGeamOpti* TEditareSetariGeam::Geam(int index)
{
    if (index < 0 || index >= static_cast<int>(FBaza.ListaGeamuri.size()))
        return nullptr;
    return &FBaza.ListaGeamuri[static_cast<std::size_t>(index)];
}

QString TEditareSetariGeam::SchimbaNumar(int index, TSetareNumerica setare, const QString& text)
{
    int32_t intreg = 0;
    double real = 0.0;
    const bool citit = setare == TSetareNumerica::GrosimeDisc ? TryStrToFloat(text, real) : TryStrToInt(text, intreg);
    const QString afisat = citit ? text : QStringLiteral("0");
    TGeamOpti* geam = Geam(index);
    if (geam == nullptr)
        return afisat;
    TSetariProfile& s = geam->Setari;
    switch (setare) {
    case TSetareNumerica::AruncaXsauY:
        s.AruncaXsauY = intreg;
        break;
    case TSetareNumerica::AruncaXsiY:
        s.AruncaXsiY = intreg;
        break;
    case TSetareNumerica::LatMinTaiere:
        s.LatMinTaiere = intreg;
        break;
    case TSetareNumerica::GrosimeDisc:
        s.GrosimeDisc = real;
        break;
    }
    ReseteazaOptimizareGeam(index);
    return afisat;
}

void TEditareSetariGeam::SchimbaRefolosireResturi(int index, int pozitie)
{
    TGeamOpti* geam = Geam(index);
    if (geam == nullptr || swNuResetaOptimizarea)
        return;
    geam->Setari.RefolosireResturi = pozitie;
    ReseteazaOptimizareGeam(index);
}

void TEditareSetariGeam::SchimbaRotire(int index, bool rotire)
{
    TGeamOpti* geam = Geam(index);
    if (geam == nullptr)
        return;
    TOptiGeam::CreazaDeOptiInit(*geam, FMetoda);
    geam->Setari.Rotire = rotire;
    ReseteazaOptimizareGeam(index);
}

void TEditareSetariGeam::SchimbaDirPrimaTaietura(int index, int directie)
{
    TGeamOpti* geam = Geam(index);
    if (geam == nullptr)
        return;
    geam->Setari.DirPrimaTaietura = static_cast<TDirPrimaTaietura>(std::clamp(directie, 0, 2));
    ReseteazaOptimizareGeam(index);
}

void TEditareSetariGeam::SchimbaSlefuireLowE(int index, bool slefuire)
{
    if (TGeamOpti* geam = Geam(index))
        geam->Setari.SlefuireLowE = slefuire;
}

void TEditareSetariGeam::ReseteazaOptimizareGeam(int index)
{
    if (swNuResetaOptimizarea || Geam(index) == nullptr)
        return;
    FBaza.FreeListaGeamuriOpti(index);
    if (DupaResetare)
        DupaResetare();
}

} // namespace vitralo

#pragma once
// One glass type of an optimisation: its pieces, settings, stock offered,
// result and statistics.

#include "optimisation/model/CutTree.h"
#include "optimisation/model/DeOptimizat.h"
#include "optimisation/model/WorkingTree.h"

#include <cstdint>
#include <vector>

namespace vitralo {

struct TGeamOpti {
    TSursaGeam SursaGeam = TSursaGeam::sgStraturi;
    QString Cod; // glass code; identifies the glass type, compared exactly
    QString Denumire; // glass name
    double Grosime = 0.0; // thickness, mm
    int StocColi = 0; // sheets in stock
    int StocCapeti = 0; // offcuts in stock
    int ColiRamase = 0; // sheets remaining
    TSetariProfile Setari;
    ArrayOfTDeOptimizat ListaInit; // pieces as requested; after a load, the placed panes
    ArrayOfTDeOptimizat DeOptiInit; // the optimiser's ordered piece list
    TListaOptimizata Opti; // result: used sheets and offcuts with their trees
    double vPierdere = 0.0; // waste share of the used area, percent, two decimals
    double vCapeti = 0.0; // reusable-offcut share of the used area
    int vNrCapetiIn = 0; // stock offcuts used
    int vNrCapetiOut = 0; // reusable offcuts produced
    int vNrColiIn = 0; // sheets used
    int vMetoda = 0; // method number (the optimisers only reset it)
    int vNrTai = 0; // number of cuts
    int vLungTai = 0; // their total length, mm
    std::vector<std::int64_t> vListaSupCapeti; // produced offcut areas, mm2, largest first
    double vSupCapeti = 0.0; // their total area, mm2
    TArrayOfTCoala ListaColiIn; // sheets offered to the optimiser
    int NrOpti = 0; // optimisation number, given when saved
    double DataOpti = 0.0; // TDateTime of the optimisation

    // Appends a piece with these fields set, swFolosit true and everything
    // else empty; the pointer is valid until ListaInit is resized.
    PDeOptimizat AdaugaGeamLaListaInit(const QString& ANumeCom, const QString& ADescriere, int ANrCrt, int X, int Y);

    // Area of the used sheets and offcuts in square metres.
    double SupTotalIntratMP() const;
};
using ArrayOfTListaGeamuri = std::vector<TGeamOpti>;

} // namespace vitralo

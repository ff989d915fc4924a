#pragma once
// One pane to cut and the optimisation settings of one glass type.

#include "optimisation/model/Enumerations.h"

#include <QChar>
#include <QString>

#include <vector>

namespace vitralo {

// One pane to cut. Sizes are whole millimetres.
struct TDeOptimizat {
    int X = 0; // width
    int Y = 0; // height
    QString NumeCom; // order name
    QString Descriere; // pane descriptions
    QString Descriere2;
    QString DenTermopan; // name of the insulating-glass type
    QString FormaNereg; // irregular-shape mark ("X" or empty)
    QString NrComanda; // order number
    bool swFolosit = false; // takes part in the optimisation / placed in the working tree
    bool swMomentanExclus = false; // not available in the current pass
    int NrCrt = 0; // line number of the unit the pane belongs to
    QChar Fata; // face letter of the pane within its unit
    int CodCicluProd = 0; // production-cycle code
    QString CodBare; // bar code
    QString CodDist1; // spacer codes of the unit
    QString CodDist2;
    QString CodGeam1; // glass codes of the unit's layers
    QString CodGeam2;
    QString CodGeam3;
    QString ObsOchi; // remark
};
using PDeOptimizat = TDeOptimizat*;
using ArrayOfTDeOptimizat = std::vector<TDeOptimizat>;

// Optimisation settings of one glass type.
struct TSetariProfile {
    int RefolosireResturi = 0; // offcut reuse level, 0 to 10
    int AruncaXsauY = 0; // mm; a free rectangle with either side below it is waste
    int AruncaXsiY = 0; // mm; a free rectangle with both sides below it is waste
    int LatMinTaiere = 0; // mm; narrowest strip a cut may leave
    double GrosimeDisc = 0.0; // mm; width of one cut (kerf)
    bool Rotire = false; // pieces may be turned by 90 degrees
    bool SlefuireLowE = false; // panes get low-E edge deletion
    TDirPrimaTaietura DirPrimaTaietura = TDirPrimaTaietura::ptIndiferent;
};

} // namespace vitralo

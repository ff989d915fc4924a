#pragma once

#include "optimisation/model/GeamOpti.h"

#include <functional>
#include <vector>

namespace vitralo {

// One straight cut on a sheet, in the sheet's whole millimetres.
struct TLinie {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    TDirTaiere DirTaiere = TDirTaiere::dtORIZ;

    bool operator==(const TLinie&) const = default;
};
using TArrayOfTLinie = std::vector<TLinie>;

// Visits every node that holds a pane, at its position on the sheet: the node
// first, then its Rest2 subtree, then its Rest1 subtree.
void ParcurgeNoduriCuGeam(
    const TPasTaiere* ARadacina, const std::function<void(const TPasTaiere& nod, int x, int y)>& AVizita);

// The cuts of one sheet in tree order; with APullIn every cut keeps 1 mm
// inside the sheet edges.
void ExtrageLiniiTaiere(const TOptimizat& ACoala, TArrayOfTLinie& ALinii, bool APullIn);

// Normalises every line (start at the smaller coordinate) and joins lines that
// touch end to start on the same axis and direction.
void UnesteLiniiColiniare(TArrayOfTLinie& ALinii);

// Greedy order from (0, 0): always the nearest start or end next; a line taken
// by its end is reversed. Ties go to the earlier line, then to its start.
TArrayOfTLinie OrdoneazaLiniiTaiere(const TArrayOfTLinie& ALinii, int AStartX = 0, int AStartY = 0);

// Extraction, merge and ordering in one call.
void LiniiTaiereOrdonate(const TOptimizat& ACoala, TArrayOfTLinie& ALinii, bool APullIn);

} // namespace vitralo

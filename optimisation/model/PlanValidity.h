#pragma once
// An independent check of the result of one glass type, for benchmarks and
// tests: it recomputes where every pane and remainder lies from the cut trees
// alone and reports, one line of text per fault,
// - a pane outside its sheet or offcut, or leaving a strip narrower than
//   the narrowest allowed strip;
// - two panes closer than the kerf (overlapping panes included);
// - a remainder whose size is not what its cut leaves;
// - a cut beyond the stage limit (the stock rectangle counts as cut
//   vertically at stage 1, so a horizontal first cut is stage 2);
// - a turned pane when turning is off, and a pane that is not one of the
//   requested pieces or is placed twice.
// The requested pieces that no tree holds are listed, so that a caller can
// check that each was reported.

#include "optimisation/model/GeamOpti.h"

#include <string>
#include <vector>

namespace vitralo {

struct TVerificarePlan {
    std::vector<std::string> Erori; // empty: a valid plan
    int Plasate = 0; // panes in the trees
    std::vector<int> Neplasate; // indices in ListaInit of the pieces no tree holds
};

// Checks the Opti of AGeam against its ListaInit and Setari (the kerf taken
// up to a whole millimetre); ANivelMax is the stage limit, 0 or less: none.
TVerificarePlan VerificaPlan(const TGeamOpti& AGeam, int ANivelMax);

} // namespace vitralo

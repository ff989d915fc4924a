#pragma once
// A cut tree as one line of text, for benchmark output, comparisons and
// pinned results:
// - a leaf: "WxH", with "#code" after it when CodRest is set;
// - a node with a pane: "WxH[<pane X>x<pane Y><r|s><v|o> <Rest1> <Rest2>]",
//   the pane's stored size, r for a turned pane (s straight), v for a
//   vertical first cut (o horizontal); "-" for a missing remainder.
// A result is one line per used sheet ("S:<sheet code> <tree>") or offcut
// ("R:<offcut code> <tree>"), in cutting order.

#include "optimisation/model/CutTree.h"

#include <string>

namespace vitralo {

std::string TextArbore(const TPasTaiere* ANod);
std::string TextPlan(const TListaOptimizata& AOpti);

} // namespace vitralo

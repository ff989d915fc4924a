#pragma once
// Finished guillotine cut trees and the used sheets and offcuts that hold them.
//
// A node is a free rectangle of X x Y mm. When Geam is set the pane lies in the
// node's origin corner (smallest X and Y), turned by 90 degrees when Rotit.
// PrimaTaiere = dtVERT: the first cut runs parallel to Y along the pane's far X
// edge through the whole node; Rest1 is the strip beyond it in X (whole Y),
// Rest2 the part beyond the pane in Y (the pane's width). dtORIZ: the first cut
// runs parallel to X along the pane's far Y edge; Rest1 is the strip beyond it
// in Y (whole X), Rest2 the part beyond the pane in X (the pane's height).
// Remainder sizes already exclude the kerf. A node with a pane has both
// remainders (a side may be 0 or less); readers treat a null remainder as absent.
// A node without a pane is a leaf: an offcut or waste rectangle; CodRest is -1
// on a reusable offcut produced by the optimisation, 0 on other leaves until a
// result is applied to stock. NrPas is the pre-order number (root 0).
//
// Ownership: a node owns its pane copy (never a pointer into a piece list) and
// its two remainders; a TOptimizat owns its tree. Trees are move-only.

#include "optimisation/model/DeOptimizat.h"

#include <memory>
#include <vector>

namespace vitralo {

struct TPasTaiere {
    int X = 0;
    int Y = 0;
    int CodRest = 0;
    std::unique_ptr<TDeOptimizat> Geam;
    bool Rotit = false;
    TDirTaiere PrimaTaiere = TDirTaiere::dtORIZ;
    std::unique_ptr<TPasTaiere> Rest1;
    std::unique_ptr<TPasTaiere> Rest2;
    int NrPas = 0;

    // Size of the pane on the sheet; both require Geam.
    int XGeam() const { return Rotit ? Geam->Y : Geam->X; }
    int YGeam() const { return Rotit ? Geam->X : Geam->Y; }
};
using PPasTaiere = TPasTaiere*;

// One used sheet or offcut of a result.
struct TOptimizat {
    int X = 0;
    int Y = 0;
    int CodRest = 0; // stock code of the offcut, for offcuts
    bool Coala = false; // true: a stock sheet; false: a stock offcut
    QString CodCoala; // stock code of the sheet
    std::unique_ptr<TPasTaiere> PasTaiere; // root of the cut tree
};
// Used sheets and offcuts in cutting order.
using TListaOptimizata = std::vector<TOptimizat>;

// Frees the tree of AOpti and leaves its root null.
void FreeTOptimizat(TOptimizat& AOpti);

// Calls AVisit on every node of the tree under ARoot in pre-order (node,
// Rest1 subtree, Rest2 subtree). Null roots are skipped.
template <typename Node, typename Visit> void PentruFiecareNod(Node* ARoot, Visit&& AVisit)
{
    if (ARoot == nullptr)
        return;
    AVisit(*ARoot);
    PentruFiecareNod(ARoot->Rest1.get(), AVisit);
    PentruFiecareNod(ARoot->Rest2.get(), AVisit);
}

} // namespace vitralo

#pragma once
// Hand-built cut trees for tests: leaves, nodes that hold a pane with their
// two remainders, and the used sheet or offcut that holds a tree.

#include "optimisation/model/CutTree.h"

#include <memory>
#include <utility>

namespace vitralo::testing {

// A leaf of x * y: an offcut or waste rectangle (codRest -1: a reusable
// offcut of the optimisation), nrPas its pre-order number.
inline std::unique_ptr<TPasTaiere> Frunza(int x, int y, int codRest = 0, int nrPas = 0)
{
    auto n = std::make_unique<TPasTaiere>();
    n->X = x;
    n->Y = y;
    n->CodRest = codRest;
    n->NrPas = nrPas;
    return n;
}

// A pane of the stored size w * h with nothing else set.
inline TDeOptimizat Geam(int w, int h)
{
    TDeOptimizat g;
    g.X = w;
    g.Y = h;
    return g;
}

// A node of x * y holding the pane in its origin corner (turned when rotit),
// its first cut dir, with the two remainders given.
inline std::unique_ptr<TPasTaiere> NodCuGeam(int x, int y, TDeOptimizat geam, TDirTaiere dir,
    std::unique_ptr<TPasTaiere> rest1, std::unique_ptr<TPasTaiere> rest2, bool rotit = false)
{
    auto n = Frunza(x, y);
    n->Geam = std::make_unique<TDeOptimizat>(std::move(geam));
    n->Rotit = rotit;
    n->PrimaTaiere = dir;
    n->Rest1 = std::move(rest1);
    n->Rest2 = std::move(rest2);
    return n;
}

// The same node with two leaves for remainders, of the sizes the first cut
// and the kerf leave.
inline std::unique_ptr<TPasTaiere> NodCuResturi(
    int x, int y, TDeOptimizat geam, TDirTaiere dir, int kerf = 0, bool rotit = false)
{
    const int w = rotit ? geam.Y : geam.X;
    const int h = rotit ? geam.X : geam.Y;
    if (dir == TDirTaiere::dtVERT)
        return NodCuGeam(x, y, std::move(geam), dir, Frunza(x - w - kerf, y), Frunza(w, y - h - kerf), rotit);
    return NodCuGeam(x, y, std::move(geam), dir, Frunza(x, y - h - kerf), Frunza(x - w - kerf, h), rotit);
}

// A used stock rectangle of x * y holding the tree: a sheet, or an offcut.
inline TOptimizat Folosit(int x, int y, std::unique_ptr<TPasTaiere> radacina, bool coala = true)
{
    TOptimizat o;
    o.X = x;
    o.Y = y;
    o.Coala = coala;
    o.PasTaiere = std::move(radacina);
    return o;
}

} // namespace vitralo::testing

#pragma once
// Small builders of pieces, glass types and stock for the optimiser's tests,
// readable forms of working and cut trees, and checks of finished plans.

#include "optimisation/engine/OptiGeam.h"
#include "optimisation/engine/RectangleSearch.h"
#include "optimisation/model/CutTreeText.h"
#include "optimisation/model/PlanValidity.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vitralo::testing {

// Pieces of the given sizes, in this order.
inline ArrayOfTDeOptimizat PieseDin(const std::vector<std::pair<int, int>>& APiese)
{
    ArrayOfTDeOptimizat piese;
    for (auto [x, y] : APiese) {
        TDeOptimizat p;
        p.X = x;
        p.Y = y;
        piese.push_back(p);
    }
    return piese;
}

// A readable form of a working tree: "WxH" for a free leaf,
// "WxH[p<i>(r|s)(v|o) rest1 rest2]" for a node with piece i turned (r) or
// straight (s) and a vertical (v) or horizontal (o) first cut.
inline std::string Descrie(const TPasImp* N)
{
    if (N == nullptr)
        return "-";
    std::string s = std::to_string(N->X) + "x" + std::to_string(N->Y);
    if (N->Poz < 0)
        return s;
    s += "[p" + std::to_string(N->Poz) + (N->Rotit ? "r" : "s") + (N->PrimaTaiere == TDirTaiere::dtVERT ? "v" : "o") +
        " " + Descrie(N->Rest1) + " " + Descrie(N->Rest2) + "]";
    return s;
}

// The same for a cut tree, with the pane's size and CodRest on leaves.
inline std::string Descrie(const TPasTaiere* N) { return TextArbore(N); }

inline std::string Descrie(const TListaOptimizata& AOpti) { return TextPlan(AOpti); }

inline TCoala Coala(int X, int Y, int ANrBuc, const QString& ACod)
{
    TCoala c;
    c.X = X;
    c.Y = Y;
    c.NrBuc = ANrBuc;
    c.CodCoala = ACod;
    return c;
}

inline TRest Rest(int X, int Y, int ACod, int AVechime, int ANrBuc = 1)
{
    TRest r;
    r.X = X;
    r.Y = Y;
    r.CodRest = ACod;
    r.Vechime = AVechime;
    r.NrBuc = ANrBuc;
    return r;
}

// Checks the geometry of a cut tree and returns the number of panes in it;
// after a sweep, leaves that are offcuts carry -1 and the others 0.
inline int VerificaArbore(const TPasTaiere* n, int kerf, const TSetariProfile& s, bool dupaMarcare)
{
    if (n == nullptr)
        return 0;
    if (!n->Geam) {
        EXPECT_EQ(n->Rest1, nullptr);
        if (dupaMarcare) {
            const bool capat = n->X > 0 && n->Y > 0 && !EsteRestPierdere(s.AruncaXsauY, s.AruncaXsiY, n->X, n->Y);
            EXPECT_EQ(n->CodRest, capat ? -1 : 0) << n->X << "x" << n->Y;
        }
        return 0;
    }
    const int w = n->XGeam();
    const int h = n->YGeam();
    EXPECT_TRUE(w == n->X || n->X - s.LatMinTaiere >= w);
    EXPECT_TRUE(h == n->Y || n->Y - s.LatMinTaiere >= h);
    EXPECT_NE(n->Rest1, nullptr);
    EXPECT_NE(n->Rest2, nullptr);
    if (n->PrimaTaiere == TDirTaiere::dtVERT) {
        EXPECT_EQ(n->Rest1->X, n->X - w - kerf);
        EXPECT_EQ(n->Rest1->Y, n->Y);
        EXPECT_EQ(n->Rest2->X, w);
        EXPECT_EQ(n->Rest2->Y, n->Y - h - kerf);
    } else {
        EXPECT_EQ(n->Rest1->X, n->X);
        EXPECT_EQ(n->Rest1->Y, n->Y - h - kerf);
        EXPECT_EQ(n->Rest2->X, n->X - w - kerf);
        EXPECT_EQ(n->Rest2->Y, h);
    }
    return 1 + VerificaArbore(n->Rest1.get(), kerf, s, dupaMarcare) +
        VerificaArbore(n->Rest2.get(), kerf, s, dupaMarcare);
}

// Expects the result of AGeam to be a valid plan within AEtape stages (0: no
// limit) in which every requested piece is placed.
inline void ExpectPlanValid(const TGeamOpti& AGeam, int AEtape)
{
    const TVerificarePlan v = VerificaPlan(AGeam, AEtape);
    std::string erori;
    for (const std::string& e : v.Erori)
        erori += e + "\n";
    EXPECT_TRUE(v.Erori.empty()) << erori;
    EXPECT_TRUE(v.Neplasate.empty()) << v.Neplasate.size() << " pieces not placed";
}

} // namespace vitralo::testing

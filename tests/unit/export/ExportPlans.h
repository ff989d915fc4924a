#pragma once

// Small hand-built cutting plans for the export tests. Kerf is 0, so the
// remainders of a node add up to the node.

#include "optimisation/export/ComandaNumerica.h"
#include "support/CutTreeBuilder.h"

#include <memory>

namespace vitralo::testing {

struct Panou {
    int w = 0;
    int h = 0;
    int nrCrt = 0;
    char fata = 'A';
    const char* client = "CLIENT";
    const char* descriere = "FRONT";
    bool rotit = false;
};

// The pane as the plan stores it: its size unturned.
inline TDeOptimizat GeamDin(const Panou& p)
{
    TDeOptimizat g;
    g.X = p.rotit ? p.h : p.w;
    g.Y = p.rotit ? p.w : p.h;
    g.NrCrt = p.nrCrt;
    g.Fata = QLatin1Char(p.fata);
    g.NumeCom = QString::fromUtf8(p.client);
    g.NrComanda = QStringLiteral("123");
    g.Descriere = QString::fromUtf8(p.descriere);
    return g;
}

// A node of x * y holding the pane in its origin corner, its first cut `dir`.
inline std::unique_ptr<TPasTaiere> Nod(
    int x, int y, const Panou& p, TDirTaiere dir, std::unique_ptr<TPasTaiere> rest1, std::unique_ptr<TPasTaiere> rest2)
{
    return NodCuGeam(x, y, GeamDin(p), dir, std::move(rest1), std::move(rest2), p.rotit);
}

inline TOptimizat Coala(int x, int y, std::unique_ptr<TPasTaiere> radacina, bool coala = true)
{
    TOptimizat o = Folosit(x, y, std::move(radacina), coala);
    o.CodRest = coala ? 0 : 17;
    return o;
}

constexpr TDirTaiere V = TDirTaiere::dtVERT;
constexpr TDirTaiere O = TDirTaiere::dtORIZ;

// A 3210 x 2250 sheet with five panes, two touching cuts on one line and a
// turned pane; a 1500 x 1000 offcut with two panes; a sheet one pane fills.
inline TGeamOpti PlanMic()
{
    TGeamOpti g;
    g.Cod = QStringLiteral("F4CLAR");
    g.NrOpti = 123;
    g.Grosime = 4.0;

    auto c = Nod(500, 1550, {500, 800, 3, 'A', "POPESCU ION SRL LONG", "USA"}, V, Frunza(0, 1550), Frunza(500, 750));
    auto b = Nod(1000, 1550, {500, 800, 2, 'B'}, V, std::move(c), Frunza(500, 750));
    auto e = Nod(1010, 2250, {1010, 1000, 5, 'A', "CLIENT", "FRONT", true}, O, Frunza(1010, 1250, -1), Frunza(0, 1000));
    auto d = Nod(2210, 2250, {1200, 2250, 4, 'A'}, V, std::move(e), Frunza(1200, 0));
    auto a = Nod(3210, 2250, {1000, 700, 1, 'A'}, V, std::move(d), std::move(b));
    g.Opti.push_back(Coala(3210, 2250, std::move(a)));

    auto gg = Nod(800, 400, {800, 400, 7, 'B'}, V, Frunza(0, 400), Frunza(800, 0));
    auto f = Nod(1500, 1000, {700, 400, 7, 'A'}, O, Frunza(1500, 600, -1), std::move(gg));
    g.Opti.push_back(Coala(1500, 1000, std::move(f), false));

    g.Opti.push_back(Coala(2000, 1000, Nod(2000, 1000, {2000, 1000, 8, 'A'}, V, Frunza(0, 1000), Frunza(2000, 0))));
    return g;
}

// One sheet whose tree nests `adancime` panes through Rest2, each node with a
// vertical first cut and a pane shorter than it both ways: deeper than the
// letters of the tree formats allow.
inline TGeamOpti PlanAdanc(int adancime)
{
    TGeamOpti g;
    g.Cod = QStringLiteral("SG");
    g.NrOpti = 9;
    std::unique_ptr<TPasTaiere> urm;
    for (int k = adancime; k >= 1; --k) {
        const int x = 1000 - 10 * (k - 1);
        const int y = 2000 - 100 * (k - 1);
        urm = Nod(x, y, {x - 10, 100, k, 'A'}, V, Frunza(10, y), urm ? std::move(urm) : Frunza(x - 10, y - 100));
    }
    g.Opti.push_back(Coala(1000, 2000, std::move(urm)));
    return g;
}

} // namespace vitralo::testing

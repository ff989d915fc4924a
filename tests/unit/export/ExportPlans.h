#pragma once

// Small hand-built cutting plans for the export tests. Kerf is 0, so the
// remainders of a node add up to the node.

#include "optimisation/export/ComandaNumerica.h"

#include <memory>

namespace vitralo::test {

inline std::unique_ptr<TPasTaiere> Rest(int x, int y, int codRest = 0)
{
    auto n = std::make_unique<TPasTaiere>();
    n->X = x;
    n->Y = y;
    n->CodRest = codRest;
    return n;
}

struct Panou {
    int w = 0;
    int h = 0;
    int nrCrt = 0;
    char fata = 'A';
    const char* client = "CLIENT";
    const char* descriere = "FRONT";
    bool rotit = false;
};

// A node of x * y holding the pane in its origin corner, its first cut `dir`.
inline std::unique_ptr<TPasTaiere> Nod(
    int x, int y, const Panou& p, TDirTaiere dir, std::unique_ptr<TPasTaiere> rest1, std::unique_ptr<TPasTaiere> rest2)
{
    auto n = Rest(x, y);
    n->Geam = std::make_unique<TDeOptimizat>();
    n->Geam->X = p.rotit ? p.h : p.w;
    n->Geam->Y = p.rotit ? p.w : p.h;
    n->Geam->NrCrt = p.nrCrt;
    n->Geam->Fata = QLatin1Char(p.fata);
    n->Geam->NumeCom = QString::fromUtf8(p.client);
    n->Geam->NrComanda = QStringLiteral("123");
    n->Geam->Descriere = QString::fromUtf8(p.descriere);
    n->Rotit = p.rotit;
    n->PrimaTaiere = dir;
    n->Rest1 = std::move(rest1);
    n->Rest2 = std::move(rest2);
    return n;
}

inline TOptimizat Coala(int x, int y, std::unique_ptr<TPasTaiere> radacina, bool coala = true)
{
    TOptimizat o;
    o.X = x;
    o.Y = y;
    o.Coala = coala;
    o.CodRest = coala ? 0 : 17;
    o.PasTaiere = std::move(radacina);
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

    auto c = Nod(500, 1550, {500, 800, 3, 'A', "POPESCU ION SRL LONG", "USA"}, V, Rest(0, 1550), Rest(500, 750));
    auto b = Nod(1000, 1550, {500, 800, 2, 'B'}, V, std::move(c), Rest(500, 750));
    auto e = Nod(1010, 2250, {1010, 1000, 5, 'A', "CLIENT", "FRONT", true}, O, Rest(1010, 1250, -1), Rest(0, 1000));
    auto d = Nod(2210, 2250, {1200, 2250, 4, 'A'}, V, std::move(e), Rest(1200, 0));
    auto a = Nod(3210, 2250, {1000, 700, 1, 'A'}, V, std::move(d), std::move(b));
    g.Opti.push_back(Coala(3210, 2250, std::move(a)));

    auto gg = Nod(800, 400, {800, 400, 7, 'B'}, V, Rest(0, 400), Rest(800, 0));
    auto f = Nod(1500, 1000, {700, 400, 7, 'A'}, O, Rest(1500, 600, -1), std::move(gg));
    g.Opti.push_back(Coala(1500, 1000, std::move(f), false));

    g.Opti.push_back(Coala(2000, 1000, Nod(2000, 1000, {2000, 1000, 8, 'A'}, V, Rest(0, 1000), Rest(2000, 0))));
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
        urm = Nod(x, y, {x - 10, 100, k, 'A'}, V, Rest(10, y), urm ? std::move(urm) : Rest(x - 10, y - 100));
    }
    g.Opti.push_back(Coala(1000, 2000, std::move(urm)));
    return g;
}

} // namespace vitralo::test

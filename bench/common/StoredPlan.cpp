#include "bench/common/StoredPlan.h"

#include "optimisation/model/GeamOpti.h"
#include "optimisation/stream/OptimizareStream.h"

#include <memory>

namespace vitralo::bench {

namespace {

// A guillotine tree of 2^depth panes over a rectangle.
std::unique_ptr<TPasTaiere> Arbore(int x, int y, int depth, int& number)
{
    auto node = std::make_unique<TPasTaiere>();
    node->X = x;
    node->Y = y;
    node->NrPas = number;
    if (depth == 0) {
        node->Geam = std::make_unique<TDeOptimizat>();
        node->Geam->X = x - 4;
        node->Geam->Y = y - 4;
        node->Geam->NumeCom = QStringLiteral("Comanda %1").arg(number % 97);
        node->Geam->Descriere = QStringLiteral("P%1").arg(number++);
        return node;
    }
    const bool horizontal = depth % 2 == 0;
    node->PrimaTaiere = horizontal ? TDirTaiere::dtORIZ : TDirTaiere::dtVERT;
    node->Rest1 = Arbore(horizontal ? x : x / 2, horizontal ? y / 2 : y, depth - 1, number);
    node->Rest2 = Arbore(horizontal ? x : x - x / 2, horizontal ? y - y / 2 : y, depth - 1, number);
    return node;
}

} // namespace

QByteArray StoredPlan(int nrOpti, const QString& cod, int sheets)
{
    TGeamOpti g;
    g.Cod = cod;
    g.Denumire = QStringLiteral("Float ") + cod;
    g.NrOpti = nrOpti;
    g.vPierdere = 8 + nrOpti % 7;
    g.vCapeti = 3 + nrOpti % 5;
    g.vNrColiIn = sheets;
    int number = 1;
    for (int s = 0; s < sheets; ++s) {
        TOptimizat& o = g.Opti.emplace_back();
        o.X = 3210;
        o.Y = 2250;
        o.Coala = true;
        o.PasTaiere = Arbore(o.X, o.Y, 4, number);
    }
    QByteArray bytes;
    WriteOptimizare(bytes, g);
    return bytes;
}

} // namespace vitralo::bench

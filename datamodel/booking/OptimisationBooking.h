#pragma once

#include "platform/numerics/DateTime.h"

#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace vitralo {

class TSqlConnection;

// One piece to cut: one glass layer of one pane of a ticked order.
struct TPiesaDeOptimizat {
    int NrCrt = 0;
    QString Fata; // "A", "B" or "C": the layer
    QString Fisier, Descriere, Descriere2, CodGeam;
    int X = 0, Y = 0;
    QString DenTermopan, FormaNereg, CodBare;
    QString CodDist1, CodDist2, CodGeam1, CodGeam2, CodGeam3, ObsOchi;
};

// The pieces still to cut of the panes of the given orders, their lines in
// "Fisier;Descriere" order. The pieces of one line share the numbers
// n .. n + count - 1 across its layers, and the next line starts after its
// largest layer (a negative count moves nothing back, so numbers never
// repeat). The bar code is made from the pane's order, found by its ID.
std::vector<TPiesaDeOptimizat> PieseDeOptimizat(TSqlConnection& connection, const QList<qint64>& comenzi);

// Books an accepted optimisation, in one transaction: every piece still to
// cut of an optimised glass code counts as cut; panes cut on every layer move
// to the executed panes with their order's header (copied once); an order
// whose last panes moved leaves the orders in work, every other order stays.
// A failure rolls everything back.
void AplicaRezultatOptimizare(
    TSqlConnection& connection, const QList<qint64>& comenzi, const QSet<QString>& coduriOptimizate, TDateTime acum);

// Copies one order's header to the executed orders unless it is there
// already; an order never started gets `acum` as its start.
void MutaComandaInExecutate(TSqlConnection& connection, qint64 id, TDateTime acum);

} // namespace vitralo

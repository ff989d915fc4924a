#pragma once

#include "platform/errors/Exceptions.h"
#include "platform/numerics/DateTime.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <vector>

namespace vitralo {

class TSqlConnection;

// The panes given to an optimisation were booked, deleted or changed on
// another workstation before its plan was applied: the plan no longer fits.
inline const QString MesajComenziSchimbate =
    QStringLiteral("Comenzile optimizate au fost modificate pe alt calculator intre timp. "
                   "Nu s-a aplicat nimic: optimizati-le din nou.");

class EComenziSchimbate : public EDoNotSendException {
public:
    EComenziSchimbate() : EDoNotSendException(MesajComenziSchimbate) { }
};

// One piece to cut: one glass layer of one pane of a ticked order.
struct TPiesaDeOptimizat {
    int NrCrt = 0;
    QString Fata; // "A", "B" or "C": the layer
    QString Fisier, Descriere, Descriere2, CodGeam;
    int X = 0, Y = 0;
    QString DenTermopan, FormaNereg, CodBare;
    QString CodDist1, CodDist2, CodGeam1, CodGeam2, CodGeam3, ObsOchi;
};

// A pane line of a ticked order as it was read for the optimisation: what
// its booking may count as cut. Layer k of the line is index k - 1.
struct TLinieDeOptimizat {
    qint64 ID = 0;
    qint64 IDCom = 0;
    std::array<QString, 3> CodGeam;
    std::array<int, 3> Taiat {};
    std::array<int, 3> DeTaiat {}; // the pieces given to the optimisation, never below 0
};

// What the optimisation of the ticked orders is given: their pane lines as
// read, in "Fisier;Descriere" order, and their pieces still to cut.
struct TCerereOptimizare {
    std::vector<TLinieDeOptimizat> Linii;
    std::vector<TPiesaDeOptimizat> Piese;
};

// Reads the panes of the given orders for an optimisation. The pieces of one
// line share the numbers n .. n + count - 1 across its layers, and the next
// line starts after its largest layer (a negative count moves nothing back,
// so numbers never repeat). The bar code is made from the pane's order,
// found by its ID.
TCerereOptimizare CerereaDeOptimizare(TSqlConnection& connection, const QList<qint64>& comenzi);

// Books an accepted optimisation of the lines it was given, in one
// transaction: every piece given of an optimised glass code counts as cut,
// and nothing else (a pane added or a count raised since stays to cut);
// panes cut on every layer move to the executed panes with their order's
// header (copied once); an order whose last panes moved leaves the orders in
// work, every other order stays. A line given pieces that was booked, deleted
// or changed meanwhile, so that the plan no longer fits it, raises
// EComenziSchimbate. Any failure rolls everything back.
void AplicaRezultatOptimizare(TSqlConnection& connection, const std::vector<TLinieDeOptimizat>& linii,
    const QSet<QString>& coduriOptimizate, TDateTime acum);

// Copies one order's header to the executed orders unless it is there
// already; an order never started gets `acum` as its start.
void MutaComandaInExecutate(TSqlConnection& connection, qint64 id, TDateTime acum);

} // namespace vitralo

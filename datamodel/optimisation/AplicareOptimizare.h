#pragma once
// Applying the cutting plans of an optimisation to the stock and saving them,
// all in one transaction: the used sheets and offcuts leave the stock, the
// offcuts left of each glass code age, the new reusable offcuts enter it with
// their numbers, and each glass type's plan becomes a numbered row of the
// optimisations table. A failure anywhere leaves stock and plans as they were.
//
// The plans come as plain descriptions; the caller writes the stored record
// of each glass type through a callback, once the numbers it must hold are
// known inside the transaction.

#include "platform/numerics/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vitralo {

class TSqlConnection;

// A reusable offcut produced on a used sheet (a leaf of its cut tree that is
// neither empty nor waste), in the order the tree is walked.
struct TRestNou {
    int X = 0;
    int Y = 0;
};

// A used sheet or stock offcut of a plan.
struct TFoaieFolosita {
    bool Coala = false; // a full sheet; otherwise a stock offcut
    int X = 0;
    int Y = 0;
    int CodRest = 0; // number of the stock offcut used
    std::vector<TRestNou> ResturiNoi;
};

// The plan of one glass type.
struct TPlanGeam {
    QString Cod;
    QString Denumire;
    int ColiFolosite = 0; // full sheets the plan takes from stock: how much the offcuts age
    std::vector<TFoaieFolosita> Foi;
    QString Comenzi; // the orders of the plan, "; " between them
};

// What the transaction gave one glass type.
struct TPlanSalvat {
    int NrOpti = 0;
    // The stock number of every new offcut, per used sheet in the order of
    // ResturiNoi; empty when the stock was left as it was.
    std::vector<std::vector<int>> CoduriResturi;
};

struct TAplicareOptimizare {
    std::vector<TPlanSalvat> Planuri; // one per plan, in their order
    QStringList Mesaje; // used sheets or offcuts the stock no longer holds, one message each
    int NrUltimeiOpti = 0; // the number given last
};

// The stored record of plan `index` with the numbers of `salvat` and the date
// of saving written into it.
using TScrieOptimizarea = std::function<QByteArray(std::size_t index, const TPlanSalvat& salvat, TDateTime data)>;

inline const QString MesajColoaLipsa = QStringLiteral("Nu se gaseste coala in stoc!");
inline const QString MesajRestLipsa = QStringLiteral("Nu se gaseste restul in stoc!");

// Books the optimised pieces into the orders; runs inside the transaction.
using TRezervaComenzile = std::function<void()>;

// Applies every plan to the stock (unless modificaStocul is false), saves
// every plan, in list order, and books the orders, all in one transaction: the
// stock is never taken while the orders stay to be cut again. The numbers
// continue from the larger of the table's greatest number, read inside the
// transaction, and nrUltimeiOpti. Workstations sharing a server apply one
// after the other. Raises on failure with nothing changed.
TAplicareOptimizare AplicaSiSalveazaOptimizarea(TSqlConnection& connection, const std::vector<TPlanGeam>& planuri,
    bool modificaStocul, int nrUltimeiOpti, TDateTime acum, const TScrieOptimizarea& scrie,
    const TRezervaComenzile& rezervaComenzile = {});

// The steps, for a caller that holds the transaction.
// Takes the plan's sheets and offcuts out of the stock, ages the offcuts of
// the glass code and enters the new offcuts; returns their numbers.
std::vector<std::vector<int>> AplicaGeamInStoc(TSqlConnection& connection, const TPlanGeam& plan, QStringList& mesaje);
// Appends the plan's row to the optimisations table; Comenzi is cut to the
// column's width.
void SalveazaOptimizareGeam(
    TSqlConnection& connection, const TPlanGeam& plan, int nrOpti, TDateTime data, const QByteArray& opti);
// The greatest optimisation number of the table, 0 when it is empty.
int NrOptiMaxim(TSqlConnection& connection);

} // namespace vitralo

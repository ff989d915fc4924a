#pragma once
// "Aplica in Stoc" without the window: the plans of the result object become
// stock changes and saved optimisations in one transaction; the result object
// and the settings take the numbers only once it is committed.

#include "datamodel/optimisation/AplicareOptimizare.h"

#include <QString>

namespace vitralo {

class IFormSetari;
class TOptiGeamBaza;
class TSqlConnection;
struct TGeamOpti;

// The distinct order names of the plan's panes in order of first appearance
// (letter case ignored), joined with "; ".
QString ListaComenziOptimizare(const TGeamOpti& geam);

// The plan of a glass type as the stock sees it: its used sheets and offcuts
// and, per sheet, the leaves that are reusable offcuts.
TPlanGeam PlanulGeamului(const TGeamOpti& geam);

// Applies every glass type to the stock (unless modificaStocul is false),
// saves it and books the orders (when rezervaComenzile is given), in one
// transaction; the numbers start after the table's greatest and the
// settings' last one. On success the glass types get their numbers, date and
// offcut numbers and the settings the last number, which they save. Returns
// the messages of sheets or offcuts the stock no longer held. On failure
// nothing changes, in the database or in memory, and the failure passes on.
QStringList AplicaOptimizareaInStoc(TSqlConnection& conexiune, TOptiGeamBaza& baza, bool modificaStocul,
    IFormSetari* setari, TDateTime acum, const TRezervaComenzile& rezervaComenzile = {});

} // namespace vitralo

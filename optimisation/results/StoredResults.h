#pragma once
// Loading stored optimisations into the result object through the stream
// reader: one glass type from the current row of the optimisations table, or
// several from a list of records.

#include "optimisation/model/OptiGeamBaza.h"

#include <QByteArray>

#include <vector>

namespace vitralo {

class TDataSet;

// Replaces the glass list by the record in the blob field "Opti" of the
// dataset's current row; an empty blob leaves the list empty. A record the
// reader refuses raises its error with the list already emptied.
void IncarcaOptimizareaDinTabel(TOptiGeamBaza& ABaza, TDataSet& DataSet);

// Replaces the glass list by the records read in list order; an empty record
// gives no glass type. True only when every record gave one. A record the
// reader refuses raises its error with the list emptied.
bool IncarcaListaOptimizari(TOptiGeamBaza& ABaza, const std::vector<QByteArray>& ALista);

} // namespace vitralo

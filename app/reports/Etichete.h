#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vitralo {

class TDataSet;
class TMemDataSet;

// The distinct non-empty values of the fields, in the order met: row by row
// from the first, and within a row field by field. The dataset is put back
// on the row it was on.
QStringList ValoriDistincte(TDataSet& dataSet, const QStringList& fields);

// Fills the unit labels: `goale` rows with only EmptyLabel = "X", then one row
// per piece of every pane line whose DenTermopan is among `tipuri` (every line
// when there is no choice), with the bar code and delivery data of its order
// found by its key (the pane's IDCom, the order's ID) in `comenzi`. Both datasets are put back on their rows.
void CompleteazaEticTerm(
    TDataSet& panouri, TDataSet& comenzi, int goale, const std::optional<QStringList>& tipuri, TMemDataSet& eticTerm);

// Fills the glass labels: `goale` empty rows, then per pane line, per piece,
// per layer 1 to 3, one row for each layer whose code is among `coduri`.
void CompleteazaEticGeam(
    TDataSet& panouri, TDataSet& comenzi, int goale, const QStringList& coduri, TMemDataSet& eticGeam);

} // namespace vitralo

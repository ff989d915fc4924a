#pragma once

namespace vitralo {

class TDataSet;

// Prices every pane line whose five codes (CodGeam1..3, CodDist1..2) match a
// unit type of `termopane`: SupPtPret, Pret and Valuta are written into the
// line and posted, and stay stored. A line without a matching type, or whose
// price is not valid, is left unchanged. The pane dataset is put back on its
// row. Returns the count of lines priced.
int AplicaPreturiProforma(TDataSet& panouri, TDataSet& termopane);

} // namespace vitralo

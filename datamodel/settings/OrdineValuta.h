#pragma once

namespace vitralo {

class TSqlQuery;

enum class TMutareValuta { Sus, Jos };

// Moves the current currency of a query ordered by "Ordine" one place up or
// down by exchanging its "Ordine" with its neighbour's, both rows written in
// one transaction; the current row stays on the moved currency. Nothing
// happens at the first row (up) or the last (down). Rows whose order is
// missing or repeated are first numbered in the order shown, so that every
// move shows. A failure rolls back, reads the rows again and raises.
void MutaValuta(TSqlQuery& valuta, TMutareValuta mutare);

} // namespace vitralo

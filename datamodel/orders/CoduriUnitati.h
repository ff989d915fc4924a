#pragma once
// The element numbers that make a unit's bar code name one unit. The design
// program gives its orders an offer code (CodUnicOferta) and each pane line
// a first element number (CodUnicElement_Fereastra); a line of NrBuc units
// names the units element .. element + NrBuc - 1. Orders and lines typed
// here get numbers of the same kind; numbers that came with an import are
// never changed.

#include <QtGlobal>

namespace vitralo {

class TDataSet;
class TSqlConnection;

// The first element number after every unit the order's lines (in work and
// executed) name; the line `faraLinia` of the orders in work is left out.
int UrmatorulElement(TSqlConnection& connection, qint64 idCom, qint64 faraLinia = -1);

// Whether no other line of the order names any of the units
// element .. element + nrBuc - 1.
bool ElementeLibere(TSqlConnection& connection, qint64 idCom, qint64 idLinie, int element, int nrBuc);

// Gives the pane line about to be posted (a row of DimNeexec in insert or
// edit) the first element number after its order's units when it has none
// or when its units, new or grown, would overlap another line's. A line
// whose count and number are unchanged keeps its number.
void DaElementulLiniei(TSqlConnection& connection, TDataSet& linie);

} // namespace vitralo

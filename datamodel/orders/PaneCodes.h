#pragma once

#include "shared/product/SharedRecords.h"

#include <QString>

#include <array>
#include <vector>

namespace vitralo {

class TDataSet;

// The five layer codes of a pane or an insulating-glass type, in the order
// CodGeam1, CodGeam2, CodGeam3, CodDist1, CodDist2.
using TCoduriStraturi = std::array<QString, 5>;
extern const std::array<QString, 5> CampuriCoduri;

// The glass and spacer articles the entry panel offers; element 0 of each
// stands for "none" (empty code and name, thickness 0).
struct TListeGeamDist {
    ArrayOf_TGeamDist ListaGeam;
    ArrayOf_TGeamDist ListaDist;
};

// The fillings of type "Geam" and "TipDist" in code order. The query is left
// as it was found (open or closed, its order and filter).
TListeGeamDist CitesteListeGeamDist(TDataSet& umpluturi);

// The thickness of the articles chosen in the five code combos (item indexes
// into ListaGeam for the glasses, ListaDist for the spacers; an index out of
// the list adds 0).
double GrosimeStraturi(const TListeGeamDist& liste, const std::array<int, 5>& indexes);
// "<thickness as 0.#> mm"
QString TextGrosime(double grosime);

// An insulating-glass type: its name and its five codes (Null read as empty).
struct TTipTermopan {
    QString Denumire;
    TCoduriStraturi Coduri;
};
// Every type of the query in its order; the query is opened when closed and left open.
std::vector<TTipTermopan> CitesteTipuriTermopan(TDataSet& termopane);
// The name of the first type whose five codes equal these exactly; empty when none.
QString TermopanDupaCoduri(const std::vector<TTipTermopan>& tipuri, const TCoduriStraturi& coduri);
// The type of this name; nullptr when none (the empty name among them).
const TTipTermopan* TermopanDupaDenumire(const std::vector<TTipTermopan>& tipuri, const QString& denumire);

// The DenTermopan of a new pane: the chosen type's name, or when none is
// chosen the thickness text, ", " and the glass codes joined by "+".
QString DenTermopanNou(const QString& tip, const QString& grosime, const TCoduriStraturi& coduri);

} // namespace vitralo

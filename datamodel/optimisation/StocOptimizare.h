#pragma once
// What the optimisation window reads from the stock, the fillings, the open
// orders and the per-glass settings. Plain rows: the window turns them into
// the optimiser's own types. Every code travels as a bound value.

#include <QString>

#include <optional>
#include <vector>

namespace vitralo {

class TSqlConnection;

// One stock row offered to the optimiser.
struct TRandStoc {
    int X = 0;
    int Y = 0;
    int NrBuc = 0;
    int CodRest = 0;
    int VechimeRest = 0;
};

// Writes the sort keys XplusY and XoriY on every stock row and turns any
// text in Coala and Exclus into "X" and no text into empty.
void NormalizeazaStocul(TSqlConnection& connection);

// Whether the stock holds a full-sheet row of the glass code that is not
// excluded, whatever its count.
bool ExistaColiInStoc(TSqlConnection& connection, const QString& cod);

// Pieces in stock of the glass code: full sheets (coli) or offcuts, rows
// marked excluded left out.
int BucatiInStoc(TSqlConnection& connection, const QString& cod, bool coli);

// The full sheets of the glass code in ascending X x Y, the offcuts in
// ascending X + Y; excluded rows and rows with a side of zero or less left out.
std::vector<TRandStoc> ColiDinStoc(TSqlConnection& connection, const QString& cod);
std::vector<TRandStoc> ResturiDinStoc(TSqlConnection& connection, const QString& cod);

// Name and thickness of a glass code from the fillings.
struct TUmplutura {
    QString Denumire;
    double Grosime = 0.0;
};
std::optional<TUmplutura> CautaUmplutura(TSqlConnection& connection, const QString& cod);

// The production-cycle code of the open order with this file name; 0 when none.
int CodCicluProdComanda(TSqlConnection& connection, const QString& fisier);

// The cutting settings of one glass code as the per-glass settings table keeps them.
struct TSetariGeamRand {
    int RefolosireResturi = 0;
    int AruncaXsauY = 0;
    int AruncaXsiY = 0;
    int LatMinTaiere = 0;
    double GrosimeDisc = 0.0;
    bool Rotire = false;
    bool SlefuireLowE = false;
    int DirPrimaTaietura = 0; // 0 indifferent, 1 horizontal, 2 vertical
};
std::optional<TSetariGeamRand> CitesteSetariGeam(TSqlConnection& connection, const QString& cod);
struct TSetariGeamDeSalvat {
    QString Cod;
    QString Denumire;
    TSetariGeamRand Setari;
};
// Stores the settings of every glass code in one transaction, adding a row
// for a code that has none; workstations sharing a server store one at a time.
void SalveazaSetariGeamuri(TSqlConnection& connection, const std::vector<TSetariGeamDeSalvat>& geamuri);

} // namespace vitralo

#pragma once
// The glass list of an optimisation request, without the window: the pieces
// handed in (cdsDimOpti) grouped by glass code into the result object's glass
// types, with their stock counts, their ordered pieces and their cutting
// settings; and the stock offered to the engines.

#include "optimisation/model/OptiGeamBaza.h"

#include <QString>

#include <functional>
#include <vector>

namespace vitralo {

class TDataSet;
class TMessageTree;
class TSqlConnection;
struct TPiesaDeOptimizat;
struct TSetariGeamRand;

// Appends the settings row of a glass code seen for the first time to the
// per-glass settings and leaves it current (the per-glass dialog).
using TProcSetari = std::function<void(TDataSet& ASetari, const QString& ACod, const QString& ADen)>;

// The root line of the message tree under which glass codes without sheets go.
inline const QString TitluGeamuriInexistente = QStringLiteral("Geamuri inexistente in stocul pentru optimizare");

// Defines the fields of the piece dataset on a closed dataset.
void DefineDimOptiFields(TDataSet& cdsDimOpti);
// Appends one row per piece.
void UmpleDimOpti(TDataSet& cdsDimOpti, const std::vector<TPiesaDeOptimizat>& piese);

// Where the list is built from.
struct TSursaListaGeamuri {
    TSqlConnection* Conexiune = nullptr; // unused in the timing mode
    TDataSet* Setari = nullptr; // the per-glass settings table, handed to the procedure
    TProcSetari ProcAdaugaSetariGeamNou;
    TMessageTree* Tree = nullptr; // glass codes without sheets in stock
};

// Rebuilds the glass list: one glass type per code with full sheets in stock,
// in ascending code order, each with its stock counts, its pieces in
// "NrCrt;Fata" order (ListaInit) and its settings. Codes without sheets go
// into the tree as "code, name". In the timing mode the list is the one glass
// "F" with 100 sheets and nothing is read from the database.
void IncarcaListaGeamuri(TOptiGeamBaza& baza, TDataSet& cdsDimOpti, bool timing, const TSursaListaGeamuri& sursa);

// The settings of a glass as the table keeps them, and back.
TSetariProfile SetariDinRand(const TSetariGeamRand& rand);
TSetariGeamRand RandDinSetari(const TSetariProfile& setari);

// The stock offered to the engines: sheets by ascending X x Y, offcuts by
// ascending X + Y, rows with a side of zero or less and excluded rows left out.
TArrayOfTCoala IncarcaColiDinStoc(TSqlConnection& conexiune, const QString& cod);
TArrayOfTRest IncarcaResturiDinStoc(TSqlConnection& conexiune, const QString& cod);

// Stores the settings of every glass type of the list in the per-glass settings table.
void SalveazaSetarileGeamurilor(TSqlConnection& conexiune, const TOptiGeamBaza& baza);

} // namespace vitralo

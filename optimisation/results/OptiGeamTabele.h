#pragma once
// The result object's tables for reports and grids: used sheets and offcuts,
// unit lines, placed panes and the reusable offcuts produced, with the list
// of optimisation numbers, the two display flags of the drawing and its fonts.
// A companion of one TOptiGeamBaza, whose glass list it reads.

#include "optimisation/model/OptiGeamBaza.h"
#include "optimisation/results/DrawingFonts.h"
#include "shared/data/KVClientDataSet.h"

#include <QString>
#include <QStringList>

namespace vitralo {

class TOptiGeamTabele {
public:
    // Creates the four datasets empty, with their fields, change logging on.
    explicit TOptiGeamTabele(TOptiGeamBaza& ABaza);
    TOptiGeamTabele(const TOptiGeamTabele&) = delete;
    TOptiGeamTabele& operator=(const TOptiGeamTabele&) = delete;

    TOptiGeamBaza& Baza() const { return FBaza; }

    // One row per used sheet or offcut: Cod, Denumire, IndiceCod, IndiceCoala,
    // Dimensiuni, CoalaNr, CodRest, NrOpti, Data.
    TKVClientDataSet& cdsOptiGeam() { return FcdsOptiGeam; }
    // One row per unit line (NrCrt), with the face letters of its placed panes.
    TKVClientDataSet& cdsListaTermopane() { return FcdsListaTermopane; }
    // One row per placed pane, with the unit's data and its own face letter.
    TKVClientDataSet& cdsListaGeamuri() { return FcdsListaGeamuri; }
    // One row per reusable offcut produced.
    TKVClientDataSet& cdsListaCapeti() { return FcdsListaCapeti; }

    // The drawing shows cut coordinates, pane dimensions; set by the builders.
    bool swAfiseazaCoord = false;
    bool swAfiseazaDim = false;
    // Fonts of the cut-sheet drawing, as IncarcaFonturi left them.
    TFonturiDesen Fonturi;

    // Frees the glass list, empties the four datasets and the number list.
    void ClearAll();
    // The sheet rows of one glass type only; the other three datasets are
    // emptied. An index outside the glass list raises std::out_of_range.
    void CreazaTabelOptimizare(int IndexLista, bool bAfiseazaCoord, bool bAfiseazaDim);
    // All four datasets for every glass type, and the number list.
    void CreazaTabelToateOptimizarile(bool bAfiseazaCoord, bool bAfiseazaDim);
    // The optimisation numbers of the listed glass types, joined by commas.
    QString ListaNumereOpti() const;
    // Reads the fonts from the settings file and rescales them for a canvas.
    void IncarcaFonturi(int ACanvasPixelsPerInch, int DPI);

private:
    void AdaugaRandurileColilor(int AIndexGeam);
    void AdaugaPanourile(const TGeamOpti& AGeam);
    void AdaugaCapetele(int AIndexGeam);

    TOptiGeamBaza& FBaza;
    TKVClientDataSet FcdsOptiGeam;
    TKVClientDataSet FcdsListaTermopane;
    TKVClientDataSet FcdsListaGeamuri;
    TKVClientDataSet FcdsListaCapeti;
    QStringList FListaNumereOpti;
};

} // namespace vitralo

#pragma once

#include "datamodel/orders/PaneCodes.h"

#include <QString>

#include <functional>
#include <optional>

namespace vitralo {

class TDataSet;

// "Nr. Geamuri = <n>": the pieces still to cut of the shown panes.
QString TextNrGeamuri(int nrGeamuri);
// The warning after a repair that could not write some lines.
QString MesajLiniiNeactualizate(int count);

// The sum of DeTaiat1 + DeTaiat2 + DeTaiat3 over the visible lines (Null counts 0).
int NumaraGeamuri(const TDataSet& geamuri);

// What the entry panel gives a pane line inserted while it is shown.
struct TValoriPanou {
    qint64 IDCom = -1;
    QString Fisier;
    TCoduriStraturi Coduri; // the five code combos' texts
    QString DenTermopan; // the type combo's text
    QString Grosime; // the thickness label's text
};

// The rules of the pane view of the orders in work (the panes of the ticked
// orders): its insert and post handlers, the pane count, and the count repair
// when orders are ticked. Attaches its handlers to the view while it lives.
//
// For every layer k with a glass code, a line keeps DeTaiat(k) = NrBuc -
// Taiat(k). Lines are added only through the entry panel; a line posted with
// NrBuc, X or Y at 0 or below is deleted.
class TGeamuriComenzi {
public:
    explicit TGeamuriComenzi(TDataSet& geamuri);
    ~TGeamuriComenzi();
    TGeamuriComenzi(const TGeamuriComenzi&) = delete;
    TGeamuriComenzi& operator=(const TGeamuriComenzi&) = delete;

    TDataSet& Geamuri() const { return FGeamuri; }

    // The entry panel's values while it is shown; unset or nullopt: hidden.
    std::function<std::optional<TValoriPanou>()> Panou;
    // Told the text of the pane count (status panel 1).
    std::function<void(const QString&)> AfisareNrGeamuri;
    // Puts the filter of the shown orders on the view; unset: the view's own
    // filter (a filter grid adds it to the user's column filters instead).
    std::function<void(const QString&)> SeteazaFiltru;
    // Gives a line about to be posted the element number of its units; unset: none.
    std::function<void(TDataSet&)> NumeroteazaUnitatile;

    // Shows the pane count unless a repair is running.
    void CalculeazaNrGeamuri();

    // Shows the panes of the orders the filter names ("IDCom IN (...)", empty
    // for none) and repairs their counts: a layer with a code and no Taiat
    // gets Taiat 0 and DeTaiat NrBuc, a wrong DeTaiat is set right. A line
    // that cannot be written keeps its values and is counted: the result.
    // Other failures pass on. The post handlers are off meanwhile and the
    // view's controls end up fully enabled, on the first line.
    int AfiseazaComenzile(const QString& filtru);

    // A line was inserted through the panel and not yet posted.
    bool swAppendDimNeexec() const { return FAppend; }
    void ResetAppend() { FAppend = false; }

private:
    void AfterInsert(TDataSet& geamuri);
    void BeforePost(TDataSet& geamuri);
    void AfterPost(TDataSet& geamuri);
    int ReparaContoare();

    TDataSet& FGeamuri;
    bool FAppend = false;
    bool FDisable_CalculeazaNrGeamuri = false;
};

} // namespace vitralo

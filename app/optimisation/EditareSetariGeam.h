#pragma once
// Changes to the cutting settings of the selected glass type, without the
// window: each writes the setting and drops the glass's result, except the
// low-E grinding, which the plan does not depend on. While the controls are
// being filled from a glass nothing is dropped.

#include <QString>

#include <functional>

namespace vitralo {

class TOptiGeamBaza;
struct TGeamOpti;

enum class TSetareNumerica { AruncaXsauY, AruncaXsiY, LatMinTaiere, GrosimeDisc };

class TEditareSetariGeam {
public:
    explicit TEditareSetariGeam(TOptiGeamBaza& baza) : FBaza(baza) { }

    // True while the controls are filled from a glass: no result is dropped.
    bool swNuResetaOptimizarea = false;
    // Piece-ordering method used when a rotation change rebuilds the ordered pieces.
    int FMetoda = 1;
    // Run after a result was dropped (the window shows the glass again).
    std::function<void()> DupaResetare;

    // A number edit changed. Returns the text the edit must show: "0" when the
    // text is not a number (the setting becomes 0), else the text itself.
    QString SchimbaNumar(int index, TSetareNumerica setare, const QString& text);
    void SchimbaRefolosireResturi(int index, int pozitie); // skipped while filling
    void SchimbaRotire(int index, bool rotire);
    void SchimbaDirPrimaTaietura(int index, int directie); // 0, 1 or 2
    void SchimbaSlefuireLowE(int index, bool slefuire);

    // Drops the result of glass `index`; nothing while filling or for an index outside the list.
    void ReseteazaOptimizareGeam(int index);

private:
    TGeamOpti* Geam(int index);

    TOptiGeamBaza& FBaza;
};

} // namespace vitralo

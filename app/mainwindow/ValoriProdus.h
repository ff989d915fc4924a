#pragma once

#include <QString>

#include <optional>

namespace vitralo {

class TMemIniFile;

// The main window's values in the product ini. A size or box whose key is
// missing (or unreadable) stays empty: the widget then keeps its own, and
// nothing is written for it until a widget gives one.
struct TValoriProdus {
    std::optional<int> clbComenzi; // [Vitralo] width of the order list
    std::optional<int> dbgfComExec; // [Vitralo] height of the executed-orders grid
    std::optional<bool> cbxAfiseazaCoord; // [OptimizareGeam]
    std::optional<bool> cbxAfiseazaDim; // [OptimizareGeam]
    QString cbxWindowStyle = QStringLiteral("Windows"); // [General]
};

TValoriProdus CitesteValoriProdus(const TMemIniFile& ini);
void ScrieValoriProdus(TMemIniFile& ini, const TValoriProdus& valori);

} // namespace vitralo

#pragma once
// What each version of the optimisation record stores, as the reader sees it.

namespace vitralo::optistream {

struct TVersiuneOptimizare {
    int Nr = 0; // 1 to 9

    constexpr bool AreGrosimeDisc() const { return Nr >= 2; }
    constexpr bool AreDirPrimaTaietura() const { return Nr >= 3; }
    // The pane's face letter, unit name, shape mark, order number; vNrTai.
    constexpr bool AreFataSiNrTai() const { return Nr >= 4; }
    constexpr bool AreCodCicluProd() const { return Nr >= 5; }
    // Bar code, spacer and layer codes, remark.
    constexpr bool AreCoduri() const { return Nr >= 6; }
    constexpr bool AreSursaGeamOctet() const { return Nr == 7 || Nr == 8; }
    constexpr bool AreCodCoala() const { return Nr >= 8; }
    constexpr bool AreSursaGeamInt() const { return Nr >= 9; }
};

// Smallest node record: sizes, offcut code, pane flag, turn, cut, two links, number.
inline constexpr int MinOctetiNod = 4 + 4 + 4 + 1 + 1 + 1 + 4 + 4 + 4;

// Smallest sheet record: sizes, offcut code, sheet flag, [sheet code], node count, root.
constexpr int MinOctetiColi(TVersiuneOptimizare V)
{
    return 4 + 4 + 4 + 1 + (V.AreCodCoala() ? 4 : 0) + 4 + MinOctetiNod;
}

// Trees deeper than this are refused: no plan nests that many panes, and
// the tree's owners walk it recursively.
inline constexpr int AdancimeMaximaArbore = 10000;

} // namespace vitralo::optistream

#pragma once
// Enumerations of the optimisation result model. One byte each in memory; the
// stream decides their stored widths.

#include <cstdint>

namespace vitralo {

// Origin of a glass type.
enum class TSursaGeam : std::uint8_t { sgStraturi, sgTermopan, sgCompAcc };

// Direction of the first cut on a sheet.
enum class TDirPrimaTaietura : std::uint8_t { ptIndiferent, ptOrizontal, ptVertical };

// Direction of one cut.
enum class TDirTaiere : std::uint8_t { dtORIZ, dtVERT };

// Pane label layout of the cut-sheet drawing.
enum class TTipAfisIdentificare : std::uint8_t {
    taiNumeComDesc1Desc2,
    taiNrCrtFata,
    taiNumeComDesc1NrCrtFata,
    taiNumeCom_Desc1_Desc2_NrCrtFata
};

} // namespace vitralo

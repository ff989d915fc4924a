#pragma once

#include <QString>

#include <cstdint>

namespace vitralo {

// Bar code of one pane on labels and in the optimisation request:
// "T" + order (7 digits) + element (3) + filling (2), zero-padded; a longer
// number is written whole. Order 123, element 5, filling 1: T000012300501.
QString PaneCodeText(int32_t order, int32_t element, int32_t filling);

// Bar code of a label without a filling number: "F" + order (7) + element (4).
QString FileCodeText(int32_t order, int32_t element);

// Label of a pane in the consumption lists, e.g. 03-1200x800-0.96mp-2buc.
// The area keeps at most two decimals, with the program's decimal separator.
QString PaneLabelText(int32_t position, int32_t width, int32_t height, double area, int32_t count);

} // namespace vitralo

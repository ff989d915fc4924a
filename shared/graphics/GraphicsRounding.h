#pragma once
// Drawing coordinates in whole pixels.
namespace vitralo::graphics {

// The nearest integer, halves to even (0 when the value does not convert);
// a result outside 32 bits raises ERangeError "Range check error".
int nearInt(double x);

} // namespace vitralo::graphics

#pragma once

namespace vitralo::testing {

// Puts this process, and every program it starts, in the bare locale
// (C.UTF-8) whatever the machine's: the program then shows dates in Romanian
// order and numbers with a point, as the tests expect. A test of another
// locale sets it through the program's format. Called first thing in main,
// before Qt and the C library read the environment.
void UseBareLocale();

} // namespace vitralo::testing

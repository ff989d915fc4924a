#pragma once
// Counts every allocation of the process through a replaced global operator
// new, so that a benchmark can show how many allocations a stretch of work made.

#include <cstdint>

namespace vitralo::bench {

std::uint64_t AlocariPanaAcum();

} // namespace vitralo::bench

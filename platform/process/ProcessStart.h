#pragma once

#include <string>

namespace vitralo {

// What every program of the system does first, before Qt starts: the heap on
// huge pages (which may start the program again) and the local time zone
// pinned. The benchmarks call it too, so their figures are the programs'.
// Returns the C library's tunables the heap runs by.
std::string PrepareProcess(char* argv[]);

} // namespace vitralo

#pragma once

namespace vitralo {

// What every program of the system does first, before Qt starts: the heap on
// huge pages (which may start the program again) and the local time zone
// pinned. The benchmarks call it too, so their figures are the programs'.
void PrepareProcess(char* argv[]);

} // namespace vitralo

#pragma once

#include <string>

namespace vitralo {

// Starts the program again, once and before anything else, with the C
// library's allocator backing its heap with transparent huge pages. Loading a
// client-dataset file of 100,000 records touches some 100 MB of new memory, and
// a page fault for each 4 KiB of it costs more than reading the values (on a
// virtual machine several times more): with 2 MiB pages the load takes a
// fraction of the time. Returns, leaving the program as it is, when it already
// runs so, under a sanitizer or valgrind (which bring their own allocator),
// when the system turned huge pages off, in the C library's secure mode (where
// the setting is ignored), or when the restart fails. After the restart the
// environment is the one the program was started with, so the programs it
// starts do not inherit the setting. Returns the C library's tunables the
// allocator runs by (GLIBC_TUNABLES as this start of the process found it).
std::string RestartWithHugePageHeap(char* argv[]);

} // namespace vitralo

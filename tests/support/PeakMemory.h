#pragma once

#include <sys/resource.h>

namespace vitralo::testing {

// Peak resident memory of this process in MB (Linux keeps it in kB): a load
// that should stay bounded is measured as the rise of this figure.
inline long PeakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace vitralo::testing

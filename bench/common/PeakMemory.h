#pragma once

namespace vitralo::bench {

// The peak resident memory of this process so far, in MB; -1 when the system
// does not tell.
double PeakRssMb();

} // namespace vitralo::bench

#pragma once

namespace vitralo {

// Names the local time zone's file in TZ when TZ is unset. Without it the C
// library checks /etc/localtime again on every local-time conversion, and a
// client-dataset file of 100,000 dates spends most of its load in those checks.
// A change of the machine's time zone is then seen at the next start.
void PinLocalTimeZone();

} // namespace vitralo

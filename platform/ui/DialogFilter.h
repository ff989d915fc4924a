#pragma once

#include <QString>

namespace vitralo {

// A file filter in the original's form ("Fisiere CDS|*.cds|Toate|*.*", masks
// within a pair separated by ';') as a Qt dialog filter
// ("Fisiere CDS (*.cds);;Toate (*)"). "*.*" becomes "*", which on this system
// also matches names without a dot.
QString QtFileFilter(const QString& filter);

} // namespace vitralo

#pragma once

#include <QStringList>

namespace vitralo {

// Index of each optimiser variant in the algorithm choice.
enum class TOptimizerVariant { Clasic = 0, Beam = 1, Ambele = 2 };

// The names of the optimiser variants, in TOptimizerVariant order:
// "Clasic", "Beam (nou)", "Ambele - pastreaza cel mai bun".
const QStringList& OptimizerVariantNames();

} // namespace vitralo

#pragma once
// A stored plan of a usual size, for the Optimizari table of a benchmark's shop.
#include <QByteArray>
#include <QString>

namespace vitralo::bench {

// The plan of glass `cod` as the result stream stores it: `sheets` sheets of
// 3210 x 2250, each cut into sixteen panes.
QByteArray StoredPlan(int nrOpti, const QString& cod, int sheets);

} // namespace vitralo::bench

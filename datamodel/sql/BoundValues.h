#pragma once
// Small helpers for statements whose values are all bound.

#include <QString>
#include <QStringList>

namespace vitralo {

// "?,?,...": one bound parameter per value.
QString SemneParametri(qsizetype count);

// The columns of an order header that move with it between the orders in
// work and the executed orders.
const QStringList& CampuriAntetComanda();

} // namespace vitralo

#pragma once

#include "platform/dataset/MemDataSet.h"

#include <QStringList>

#include <memory>

namespace vitralo::testing {

// A small open table: Cod (wide string 10), Nume (wide string 30), Nr (integer),
// Pret (float), Data (date-time), with the given rows "Cod|Nume|Nr|Pret|Data"
// (an empty piece is Null).
std::unique_ptr<TMemDataSet> MakeTable(const QStringList& rows);

// The values of one field over the visible records, in order, as text ("<null>" for Null).
QStringList Column(TDataSet& dataSet, const QString& field);

} // namespace vitralo::testing

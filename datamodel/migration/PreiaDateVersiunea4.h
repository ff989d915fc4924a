#pragma once

#include <QString>

#include <cstdint>

namespace vitralo {

class TDateGeamSQL;
class TSqlConnection;

// Identifier of the first executed order taken over from the previous
// version: 100 below the largest signed 64-bit value; each further one is one less.
inline constexpr int64_t PrimulIdComandaExecutataV4 = 9223372036854775707LL;

// Copies the previous version's data files into the tables of a new database,
// in one transaction: open orders with their panes, imported-order log,
// fillings, insulating-glass types, currencies, per-glass settings, stock,
// stored optimisations and executed orders with their panes. Missing files
// and folders are skipped quietly. A file that fails is shown once (its
// failure and path) and its rows are taken back, while the other files still
// migrate. Panes take new keys (those of separate files overlap) and carry
// their order's key. The files are only read.
void PreiaDateVersiunea4(TSqlConnection& connection);
// On the data module's connection; the form its migration hook takes.
void PreiaDateVersiunea4(TDateGeamSQL& module);
// The same from the given previous data root (ending with '/').
void PreiaDateVersiunea4(TSqlConnection& connection, const QString& dataRoot4);

} // namespace vitralo

#pragma once
// The stored cutting plan of one glass type: one versioned binary record
// ("Optimizare 01" to "Optimizare 09") kept in the blob column "Opti" of the
// optimisations table. The writer always writes the newest version; the
// reader accepts all nine.

#include "optimisation/model/GeamOpti.h"
#include "platform/errors/Exceptions.h"

#include <QByteArray>
#include <QIODevice>

namespace vitralo {

// A record that cannot be read: unknown version, cut short, counts or links
// that do not fit, values that do not exist. The target is left unchanged.
class EOptimizareDeteriorata : public EDoNotSendException {
public:
    using EDoNotSendException::EDoNotSendException;
};

// The version the writer produces.
inline constexpr int VersiuneOptimizareCurenta = 9;

// Appends one record of the current version to AOut. Every node of every
// written tree gets its pre-order number in NrPas. Every used sheet must have
// a root node (std::invalid_argument otherwise, before anything is written).
void WriteOptimizare(QByteArray& AOut, TGeamOpti& Geam);
// The same, written at the device's current position.
void WriteOptimizare(QIODevice& S, TGeamOpti& Geam);

// Reads the record that fills AData into Geam. False for empty data, Geam
// untouched. A record that is not whole and sound raises
// EOptimizareDeteriorata and leaves Geam unchanged; on success the stored
// fields, the sheets with their trees and ListaInit (the placed panes in
// cutting order) are replaced, DeOptiInit and vListaSupCapeti are cleared,
// and whatever the record's version does not store keeps its value.
bool ReadOptimizare(const QByteArray& AData, TGeamOpti& Geam);
// The same for the whole content of a memory stream, read from position 0.
bool ReadOptimizare(QIODevice& S, TGeamOpti& Geam);

} // namespace vitralo

#pragma once
// What the order-file fuzz target does with one input, shared with the unit
// test that replays its seeds in the normal build.
#include "datamodel/orderfile/FisiereVLR.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"

#include <QByteArray>

namespace vitralo::testing {

enum class TOrderFileOutcome { Refused, Read };

// Any input is either refused (format message, damaged-file or dataset
// error) or read whole, without a crash or an unbounded allocation.
inline TOrderFileOutcome ReadOrderFileInput(const QByteArray& bytes)
{
    SetMesajVLRHook([](const QString&) {});
    TMemDataSet pieces;
    TFisierVLR record;
    record.cds = &pieces;
    bool read = false;
    try {
        read = CitesteFisierVLRDinStream(bytes, record);
    } catch (const EFisierVLRDeteriorat&) {
    } catch (const EDatabaseError&) {
    }
    SetMesajVLRHook(nullptr);
    return read ? TOrderFileOutcome::Read : TOrderFileOutcome::Refused;
}

} // namespace vitralo::testing

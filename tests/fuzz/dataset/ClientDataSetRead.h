#pragma once
// What the client-dataset fuzz target does with one input, shared with the
// unit test that replays its seeds in the normal build.
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"

#include <QByteArray>

#include <cstdlib>

namespace vitralo::testing {

enum class TSeedOutcome { Refused, Loaded };

// Any input must load or be refused with EDatabaseError, without a crash or
// an unbounded allocation; what loads and can be saved must load again and
// save to the same bytes (aborts otherwise).
inline TSeedOutcome ReadClientDataSetInput(const QByteArray& bytes)
{
    TMemDataSet table;
    try {
        table.LoadFromBytes(bytes);
    } catch (const EDatabaseError&) {
        return TSeedOutcome::Refused;
    }
    QByteArray saved;
    try {
        saved = table.SaveToBytes();
    } catch (const EDatabaseError&) {
        return TSeedOutcome::Loaded; // e.g. a field name outside the 8-bit code page
    }
    TMemDataSet again;
    again.LoadFromBytes(saved);
    if (again.SaveToBytes() != saved)
        std::abort();
    return TSeedOutcome::Loaded;
}

} // namespace vitralo::testing

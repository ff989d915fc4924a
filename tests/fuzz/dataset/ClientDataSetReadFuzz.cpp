// libFuzzer target for the client-dataset readers (binary and XML data packets,
// our earlier format); built with clang only when the build is configured with
// -DVITRALO_FUZZ=ON. Any input must load or be refused with EDatabaseError,
// without a crash or an unbounded allocation; what loads and can be saved
// must load again and save to the same bytes.
#include "platform/dataset/ClientDataSetFormat.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vitralo::TMemDataSet table;
    try {
        table.LoadFromBytes(bytes);
    } catch (const vitralo::EDatabaseError&) {
        return 0;
    }
    QByteArray saved;
    try {
        saved = table.SaveToBytes();
    } catch (const vitralo::EDatabaseError&) {
        return 0; // e.g. a field name outside the 8-bit code page
    }
    vitralo::TMemDataSet again;
    again.LoadFromBytes(saved);
    if (again.SaveToBytes() != saved)
        std::abort();
    return 0;
}

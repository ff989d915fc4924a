// libFuzzer target for the reader of stored cutting plans; built with clang
// only when the build is configured with -DVITRALO_FUZZ=ON. Any input is
// either refused with the damaged-record error or read whole; a record that
// was read writes back and reads again to the same bytes.
#include "optimisation/stream/OptimizareStream.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray record(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vitralo::TGeamOpti geam;
    try {
        if (!vitralo::ReadOptimizare(record, geam))
            return 0;
    } catch (const vitralo::EOptimizareDeteriorata&) {
        return 0;
    }
    QByteArray written;
    vitralo::WriteOptimizare(written, geam);
    vitralo::TGeamOpti again;
    if (!vitralo::ReadOptimizare(written, again))
        std::abort();
    QByteArray rewritten;
    vitralo::WriteOptimizare(rewritten, again);
    if (rewritten != written)
        std::abort();
    return 0;
}

// libFuzzer target for the reader of external order files; built with clang
// only when the build is configured with -DVITRALO_FUZZ=ON. Any input is
// either refused (format message, damaged-file or dataset error) or read whole.
#include "datamodel/orderfile/FisiereVLR.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (vitralo::SetMesajVLRHook([](const QString&) {}), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vitralo::TMemDataSet pieces;
    vitralo::TFisierVLR record;
    record.cds = &pieces;
    try {
        vitralo::CitesteFisierVLRDinStream(bytes, record);
    } catch (const vitralo::EFisierVLRDeteriorat&) {
    } catch (const vitralo::EDatabaseError&) {
    }
    return 0;
}

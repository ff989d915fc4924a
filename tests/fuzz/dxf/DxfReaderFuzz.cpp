// libFuzzer target for the DXF reader; built with clang only when the build is
// configured with -DVITRALO_FUZZ=ON. Any input must load without a crash.
#include "platform/errors/Exceptions.h"
#include "shared/dxf/Dxf.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    vitralo::TPXDXF dxf;
    try {
        dxf.LoadFromStream(buffer);
    } catch (const vitralo::EDoNotSendException&) {
        return 0;
    }
    (void)dxf.GetLimits();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    dxf.SaveToStream(out, 1.0);
    return 0;
}

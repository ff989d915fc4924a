// libFuzzer target for the archive loader; built with clang only when the build is
// configured with -DVITRALO_FUZZ=ON. Any input must load or be refused, and every
// member must extract or fail, without a crash or an unbounded allocation.
#include "shared/archive/ArhivaPX.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    vitralo::TArhivaPX archive(0);
    try {
        archive.LoadFromStream(buffer);
    } catch (const std::exception&) {
        return 0;
    }
    QStringList errors;
    archive.TestAll(&errors); // memory members decompress; file-stored ones fail (no file)
    archive.TestCRC();
    return 0;
}

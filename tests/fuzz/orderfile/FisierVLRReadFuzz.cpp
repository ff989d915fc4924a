// libFuzzer target for the reader of external order files; built with clang
// only when the build is configured with -DVITRALO_FUZZ=ON. Its seeds
// (seeds/) are replayed by the unit tests of the normal build.
#include "FisierVLRRead.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vitralo::testing::ReadOrderFileInput(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}

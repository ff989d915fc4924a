#include "shared/archive/ArchiveStandIns.h"

namespace vitralo::archive_standin {

std::uint32_t XorShiftChecksum(const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t h = 0;
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const std::uint32_t word = std::uint32_t(bytes[i]) | std::uint32_t(bytes[i + 1]) << 8 |
                                   std::uint32_t(bytes[i + 2]) << 16 | std::uint32_t(bytes[i + 3]) << 24;
        h = (h ^ word) >> 1;
    }
    for (; i < length; ++i)
        h ^= bytes[i];
    return h;
}

} // namespace vitralo::archive_standin

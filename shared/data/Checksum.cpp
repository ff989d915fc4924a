#include "shared/data/Checksum.h"

#include "platform/numerics/NumericErrors.h"

#include <climits>

namespace vitralo {

std::uint32_t XorShiftChecksum(const void* data, std::size_t length)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t h = 0;
    const std::size_t words = length / 4;
    for (std::size_t i = 0; i < words; ++i) {
        const unsigned char* w = bytes + i * 4;
        const std::uint32_t word =
            std::uint32_t(w[0]) | std::uint32_t(w[1]) << 8 | std::uint32_t(w[2]) << 16 | std::uint32_t(w[3]) << 24;
        h = (h ^ word) >> 1;
    }
    for (std::size_t i = words * 4; i < length; ++i)
        h ^= bytes[i];
    return h;
}

std::uint32_t StreamChecksum(const QByteArray& stream)
{
    if (stream.size() > INT_MAX)
        throw ERangeError(QStringLiteral("Range check error"));
    return XorShiftChecksum(stream.constData(), static_cast<std::size_t>(stream.size()));
}

} // namespace vitralo

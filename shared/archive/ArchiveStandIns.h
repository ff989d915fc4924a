#pragma once

// TODO(merge): private stand-in for the shared checksum; replaced by the real
// one once it lands.

#include <cstddef>
#include <cstdint>

namespace vitralo::archive_standin {

std::uint32_t XorShiftChecksum(const void* data, std::size_t length);

} // namespace vitralo::archive_standin

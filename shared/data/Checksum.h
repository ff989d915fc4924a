#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace vitralo {

// The 32-bit XOR-shift checksum of archive data (not a CRC): over the whole
// little-endian 32-bit words h := (h xor w) >> 1, then h := h xor b for each
// remaining byte. "abc" gives 0x60.
std::uint32_t XorShiftChecksum(const void* data, std::size_t length);

// XorShiftChecksum over all the bytes; raises ERangeError beyond 2 GiB.
std::uint32_t StreamChecksum(const QByteArray& stream);

} // namespace vitralo

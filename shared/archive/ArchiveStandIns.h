#pragma once

// TODO(merge): private stand-ins for the shared file routines with retries and
// the checksum; replaced by the real ones once they land.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace vitralo::archive_standin {

// Writes (or appends) a text as UTF-8, up to four attempts one second apart.
void WriteTextFileRetry(const QString& text, const QString& fileName, bool append, int sizeCap);
// The file's text (UTF-8, byte-order mark kept); empty for a missing file unless it must exist.
QString ReadTextFile(const QString& fileName, bool mustExist);

std::uint32_t XorShiftChecksum(const void* data, std::size_t length);

} // namespace vitralo::archive_standin

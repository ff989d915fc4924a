/*
 * Builds a complete archive in memory from a list of members. Each member's data is compressed
 * into one of two areas: the file area that follows the 18-byte header, or the memory area at the
 * end. The table of members is put before the memory data, and the two are scrambled together as
 * one block. The header is built last, because it needs the checksum, the block's start and its
 * length.
 */
#pragma once

// An independent writer of the archive format, written from its byte layout,
// so that the engine is checked against something it did not produce.

#include <QByteArray>
#include <QString>

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace vitralo::testing {

struct RefMember {
    QString subPath;
    QString fileName;
    QByteArray data;
    double modified = 45000.5;
    bool memory = true;
    std::int64_t uncompSizeOverride = -1; // a lying size, when set
};

inline void PutBE32(QByteArray& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

inline void PutText(QByteArray& out, const QString& text)
{
    // The count is in UTF-16 units, not bytes: "a" gives 00 00 00 01 00 61.
    PutBE32(out, std::uint32_t(text.size()));
    for (QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
}

inline QByteArray ZlibDefault(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
        uLong(data.size()), Z_DEFAULT_COMPRESSION);
    out.truncate(qsizetype(size));
    return out;
}

inline std::uint32_t RefChecksum(const QByteArray& data)
{
    std::uint32_t h = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype words = data.size() / 4;
    // Words are read low byte first, and the shift follows the XOR: 02 00 00 00 gives 2 >> 1 = 1,
    // and a leftover byte 05 then makes it 1 ^ 5 = 4, with no shift.
    for (qsizetype w = 0; w < words; ++w)
        h = (h ^ (b[4 * w] | b[4 * w + 1] << 8 | b[4 * w + 2] << 16 | std::uint32_t(b[4 * w + 3]) << 24)) >> 1;
    for (qsizetype i = words * 4; i < data.size(); ++i)
        h ^= b[i];
    return h;
}

inline QByteArray RefArchive(const std::vector<RefMember>& members, std::uint8_t version = 7)
{
    QByteArray fileArea;
    QByteArray memoryData;
    QByteArray table;
    PutBE32(table, std::uint32_t(members.size()));
    for (const RefMember& m : members) {
        const QByteArray compressed = ZlibDefault(m.data);
        std::uint32_t offset;
        if (m.memory) {
            offset = std::uint32_t(memoryData.size());
            memoryData += compressed;
        } else {
            // File-stored offsets count from the start of the archive, hence the 18; memory
            // offsets count from the start of the memory data.
            offset = std::uint32_t(18 + fileArea.size());
            fileArea += compressed;
        }
        PutText(table, m.subPath);
        PutText(table, m.fileName);
        PutBE32(table, std::uint32_t(m.uncompSizeOverride >= 0 ? m.uncompSizeOverride : m.data.size()));
        const auto whole = std::int32_t(m.modified);
        PutBE32(table, std::uint32_t(whole));
        PutBE32(table, std::uint32_t(std::int32_t((m.modified - whole) * 1e9)));
        PutBE32(table, offset);
        PutBE32(table, std::uint32_t(compressed.size()));
        table.append(char(m.memory ? 1 : 0));
    }
    QByteArray block = table + memoryData;
    // Going upwards, each byte is mixed with one that is still plain; the last two stay as they
    // are.
    for (qsizetype i = 0; i + 2 < block.size(); ++i)
        block[i] = char(block[i] ^ block[i + 2]);
    QByteArray file("PXAb.");
    file.append(char(version));
    PutBE32(file, RefChecksum(memoryData));
    PutBE32(file, std::uint32_t(18 + fileArea.size()));
    PutBE32(file, std::uint32_t(block.size()));
    return file + fileArea + block;
}

} // namespace vitralo::testing

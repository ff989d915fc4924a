#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vitralo::arhiva_format {

constexpr std::uint32_t kHeaderSize = 18; // magic, version, checksum, block start, block length

// Block B is stored scrambled: each byte xor the byte two places after it.
void Scramble(QByteArray& block);
void Unscramble(QByteArray& block);

// Reads big-endian values from a block; anything past its end raises "Arhiva defecta.".
class BlockReader {
public:
    explicit BlockReader(const QByteArray& data, qsizetype position = 0) : FData(data), FPosition(position) { }

    std::uint8_t Byte();
    std::uint32_t UInt32();
    std::int32_t Int32() { return static_cast<std::int32_t>(UInt32()); }
    QString Text(); // 32-bit count of UTF-16 units, each big-endian
    qsizetype Position() const { return FPosition; }
    qsizetype Left() const { return FData.size() - FPosition; }

private:
    void Need(qsizetype bytes) const;

    const QByteArray& FData;
    qsizetype FPosition;
};

void AppendUInt32(QByteArray& out, std::uint32_t value);
void AppendText(QByteArray& out, const QString& text);
void PutUInt32(QByteArray& out, qsizetype position, std::uint32_t value);

// One zlib stream (RFC 1950) at the default level or stored (level none).
QByteArray Compress(const QByteArray& data, bool uncompressed);

// Inflates one zlib stream; stops at the stream's end or after `limit` bytes of
// output plus one, so that a stream longer than declared is seen without
// unbounded growth. Raises Exception with zlib's message on bad data.
QByteArray Decompress(const char* data, qsizetype size, std::uint64_t limit);

[[noreturn]] void RaiseDefective();

} // namespace vitralo::arhiva_format

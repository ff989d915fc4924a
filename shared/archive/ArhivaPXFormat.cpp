/*
 * Supplies the byte-level pieces of an archive format: a reversible xor scramble, big-endian
 * integers and text, and zlib packing. BlockReader moves a position through an array it holds by
 * reference, so that array must outlive it, and each read checks the bytes left first. The append
 * functions write the layouts the reader takes back.
 */
#include "shared/archive/ArhivaPXFormat.h"

#include "platform/errors/Exceptions.h"

#include <zlib.h>

#include "platform/errors/Exception.h"

namespace vitralo::arhiva_format {

void RaiseDefective() { throw EDoNotSendException(QStringLiteral("Arhiva defecta.")); }

void Scramble(QByteArray& block)
{
    char* b = block.data();
    // Runs upwards, so b[i + 2] is still plain when used; the last two bytes stay plain. Bytes 1 2
    // 3 4 become 2 6 3 4.
    for (qsizetype i = 0; i + 2 < block.size(); ++i)
        b[i] = char(b[i] ^ b[i + 2]);
}

void Unscramble(QByteArray& block)
{
    char* b = block.data();
    // Runs downwards, so b[i + 2] is already restored: 2 6 3 4 gives 6 ^ 4 = 2, then 2 ^ 3 = 1.
    // Blocks under three bytes skip the loop.
    for (qsizetype i = block.size() - 3; i >= 0; --i)
        b[i] = char(b[i] ^ b[i + 2]);
}

void BlockReader::Need(qsizetype bytes) const
{
    if (bytes < 0 || bytes > Left())
        RaiseDefective();
}

std::uint8_t BlockReader::Byte()
{
    Need(1);
    return static_cast<std::uint8_t>(FData[FPosition++]);
}

std::uint32_t BlockReader::UInt32()
{
    Need(4);
    const auto* p = reinterpret_cast<const unsigned char*>(FData.constData() + FPosition);
    FPosition += 4;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

QString BlockReader::Text()
{
    const std::uint32_t units = UInt32();
    // Checked by division and before the allocation, so a huge count neither overflows nor
    // reserves memory. With 7 bytes left, 3 units pass and 4 are refused.
    if (units > static_cast<std::uint64_t>(Left()) / 2)
        RaiseDefective();
    QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(FData.constData() + FPosition);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(p[2 * i] << 8 | p[2 * i + 1]));
    FPosition += 2 * text.size();
    return text;
}

void AppendUInt32(QByteArray& out, std::uint32_t value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

void PutUInt32(QByteArray& out, qsizetype position, std::uint32_t value)
{
    out[position] = char(value >> 24);
    out[position + 1] = char(value >> 16);
    out[position + 2] = char(value >> 8);
    out[position + 3] = char(value);
}

void AppendText(QByteArray& out, const QString& text)
{
    AppendUInt32(out, static_cast<std::uint32_t>(text.size()));
    for (QChar c : text)
        out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
}

QByteArray Compress(const QByteArray& data, bool uncompressed)
{
    uLongf size = compressBound(static_cast<uLong>(data.size())) + 64;
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int level = uncompressed ? Z_NO_COMPRESSION : Z_DEFAULT_COMPRESSION;
    // size goes in as the room in out and comes back as the length used. Level 0 still yields a
    // zlib stream, so Decompress reads both kinds.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
            static_cast<uLong>(data.size()), level) != Z_OK)
        throw Exception("Compression error");
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QByteArray Decompress(const char* data, qsizetype size, std::uint64_t limit)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        throw Exception("Decompression error");
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(size);
    char buffer[65536];
    int status = Z_OK;
    // With limit 10 and 25 bytes inflated, room is 11; out then exceeds the limit and the loop
    // ends before the stream does.
    while (status != Z_STREAM_END && static_cast<std::uint64_t>(out.size()) <= limit) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            // Z_BUF_ERROR means no progress was possible, as when the input ends before the
            // stream; it gets its own text.
            const std::string message =
                status == Z_BUF_ERROR ? "buffer error" : (stream.msg ? stream.msg : "data error");
            inflateEnd(&stream);
            throw Exception(QString::fromStdString(message));
        }
        const qsizetype produced = qsizetype(sizeof buffer) - qsizetype(stream.avail_out);
        const auto room =
            static_cast<qsizetype>(std::min<std::uint64_t>(limit + 1 - out.size(), std::uint64_t(produced)));
        out.append(buffer, room);
    }
    inflateEnd(&stream);
    return out;
}

} // namespace vitralo::arhiva_format

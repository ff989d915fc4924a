#pragma once

#include "platform/dataset/DataSetError.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <type_traits>

namespace vitralo {

// Reads little-endian numbers and byte runs from packet data. Every read is
// checked against the bytes left, and counts against what the rest can hold,
// so damaged data raises EDatabaseError ("Client-dataset data is damaged: ...")
// and never allocates beyond the size of the data.
class TPacketCursor {
public:
    TPacketCursor(const QByteArray& data, qsizetype end) : FData(data), FEnd(end) { }

    [[noreturn]] void Fail(const QString& what) const
    {
        throw EDatabaseError(QStringLiteral("Client-dataset data is damaged: %1 (at byte %2)").arg(what).arg(FPos));
    }
    qsizetype Left() const { return FEnd - FPos; }
    qsizetype Position() const { return FPos; }
    void Need(qsizetype size, const char* what) const
    {
        if (size < 0 || size > Left())
            Fail(QStringLiteral("%1 runs past the end of the data").arg(QLatin1String(what)));
    }
    template <typename T> T Number(const char* what)
    {
        Need(sizeof(T), what);
        const T value = qFromLittleEndian<T>(FData.constData() + FPos);
        FPos += sizeof(T);
        return value;
    }
    // `size` bytes, copied out of the data.
    QByteArray Bytes(qsizetype size, const char* what) { return QByteArray(Take(size, what), size); }
    // `size` bytes where they lie in the data, which outlives the cursor.
    const char* Take(qsizetype size, const char* what)
    {
        Need(size, what);
        const char* bytes = FData.constData() + FPos;
        FPos += size;
        return bytes;
    }
    // A count of items that each take at least `minimumSize` bytes.
    template <typename T> T Count(const char* what, qsizetype minimumSize)
    {
        const T count = Number<T>(what);
        bool negative = false;
        if constexpr (std::is_signed_v<T>)
            negative = count < 0;
        if (negative || (minimumSize > 0 && static_cast<qsizetype>(count) > Left() / minimumSize))
            Fail(QStringLiteral("%1 %2 is more than the data can hold").arg(QLatin1String(what)).arg(count));
        return count;
    }

private:
    const QByteArray& FData;
    qsizetype FEnd;
    qsizetype FPos = 0;
};

// The bits of an IEEE double, as files store it, and back.
inline quint64 DoubleBits(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline double BitsDouble(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace vitralo

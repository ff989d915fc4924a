#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataPacketTypes.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/PacketCursor.h"

#include "platform/codepage/CodePage.h"

#include <QDateTime>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vitralo {

using namespace packet;

namespace {

// The packet's bytes, written into a buffer that grows by doubling. With a
// sink, the buffer is handed on whenever it holds a piece's worth, so that
// writing a file takes the same small buffer however large the table.
class TPacketOut {
public:
    explicit TPacketOut(const TPacketSink* sink = nullptr) : FSink(sink) { }

    template <typename T> void Number(T value)
    {
        qToLittleEndian(value, Room(sizeof(T)));
        FSize += sizeof(T);
    }
    void Bytes(const char* bytes, qsizetype size)
    {
        if (size > 0)
            std::memcpy(Room(size), bytes, static_cast<size_t>(size));
        FSize += size;
    }
    void Bytes(const QByteArray& bytes) { Bytes(bytes.constData(), bytes.size()); }
    // A name of at most 255 bytes, after its length.
    void ShortName(const QByteArray& name, const QString& what)
    {
        if (name.size() > 255)
            throw EDatabaseError(QStringLiteral("%1 is longer than 255 bytes").arg(what));
        Number<quint8>(static_cast<quint8>(name.size()));
        Bytes(name);
    }
    void Property(const QByteArray& name, quint16 type, const QByteArray& data)
    {
        ShortName(name, QString::fromLatin1(name));
        Number<quint16>(static_cast<quint16>(data.size()));
        Number<quint16>(type);
        Bytes(data);
    }
    // Room for `size` more bytes at the end; Advance() keeps what was written.
    char* Room(qsizetype size)
    {
        if (FSize + size > FData.size())
            FData.resize(std::max(FSize + size, 2 * FData.size() + 4096));
        return FData.data() + FSize;
    }
    void Advance(qsizetype size) { FSize += size; }
    qsizetype Size() const { return FSize; }
    char* At(qsizetype position) { return FData.data() + position; }
    QByteArray Take()
    {
        FData.truncate(FSize);
        return std::move(FData);
    }
    // Hands the bytes written so far to the sink once they fill a piece.
    void FlushFull()
    {
        if (FSink && FSize >= pieceSize)
            Flush();
    }
    void Flush()
    {
        if (FSink && FSize > 0)
            (*FSink)(QByteArrayView(FData.constData(), FSize));
        FSize = 0;
    }

private:
    static constexpr qsizetype pieceSize = qsizetype(256) << 10;

    const TPacketSink* FSink;
    QByteArray FData;
    qsizetype FSize = 0;
};

QByteArray WidthBytes(int width)
{
    char buffer[4];
    if (width <= 0xFFFF) {
        qToLittleEndian<quint16>(static_cast<quint16>(width), buffer);
        return {buffer, 2};
    }
    qToLittleEndian<quint32>(static_cast<quint32>(width), buffer);
    return {buffer, 4};
}

[[noreturn]] void TooLong(const QString& field)
{
    throw EDatabaseError(QStringLiteral("The value of field '%1' is too long to be stored").arg(field));
}

quint64 LengthLimit(quint16 lengthSize) { return lengthSize == 1 ? 0xFFu : (lengthSize == 2 ? 0xFFFFu : 0xFFFFFFFFu); }

void Length(char* at, quint16 lengthSize, qsizetype length)
{
    if (lengthSize == 1)
        *at = static_cast<char>(length);
    else if (lengthSize == 2)
        qToLittleEndian<quint16>(static_cast<quint16>(length), at);
    else
        qToLittleEndian<quint32>(static_cast<quint32>(length), at);
}

// The stored form of a value read in place, or converted when it is another.
template <typename T> const T& Stored(const QVariant& value, QMetaType::Type type, T& converted)
{
    if (value.typeId() == type)
        return *static_cast<const T*>(value.constData());
    converted = value.value<T>();
    return converted;
}

void Varying(TPacketOut& out, quint16 lengthSize, const char* bytes, qsizetype size, const QString& field)
{
    if (static_cast<quint64>(size) > LengthLimit(lengthSize))
        TooLong(field);
    Length(out.Room(lengthSize), lengthSize, size);
    out.Advance(lengthSize);
    out.Bytes(bytes, size);
}

// 8-bit text, converted straight into the packet.
void AnsiText(TPacketOut& out, quint16 lengthSize, const QString& text, const QString& field)
{
    char* room = out.Room(lengthSize + text.size());
    const qsizetype size = ToAnsi(QStringView(text), room + lengthSize);
    if (static_cast<quint64>(size) > LengthLimit(lengthSize))
        TooLong(field);
    Length(room, lengthSize, size);
    out.Advance(lengthSize + size);
}

void WideText(TPacketOut& out, quint16 lengthSize, const QString& text, const QString& field)
{
    const qsizetype size = 2 * text.size();
    if (static_cast<quint64>(size) > LengthLimit(lengthSize))
        TooLong(field);
    char* room = out.Room(lengthSize + size);
    Length(room, lengthSize, size);
    qToLittleEndian<quint16>(text.utf16(), text.size(), room + lengthSize);
    out.Advance(lengthSize + size);
}

qint32 PacketDay(const QDate& date, const QString& field)
{
    // Years 1 to 9999, told by the day number (day 1 is 0001-01-01): asking a
    // date its year costs more than writing it.
    constexpr qint64 lastDay = 3652059; // 9999-12-31
    const qint64 day = DateToPacketDay(date);
    if (!date.isValid() || day < 1 || day > lastDay)
        throw EDatabaseError(QStringLiteral("The date of field '%1' cannot be stored").arg(field));
    return static_cast<qint32>(day);
}

void WriteValue(TPacketOut& out, const TFieldDef& def, const TPacketFieldType& type, const QVariant& value)
{
    switch (def.DataType) {
    case ftString:
    case ftMemo: {
        QString converted;
        AnsiText(out, type.Size, Stored(value, QMetaType::QString, converted), def.Name);
        break;
    }
    case ftWideString:
    case ftWideMemo: {
        QString converted;
        WideText(out, type.Size, Stored(value, QMetaType::QString, converted), def.Name);
        break;
    }
    case ftBlob:
    case ftBytes: {
        QByteArray converted;
        const QByteArray& bytes = Stored(value, QMetaType::QByteArray, converted);
        Varying(out, type.Size, bytes.constData(), bytes.size(), def.Name);
        break;
    }
    case ftSmallint:
        out.Number<qint16>(static_cast<qint16>(value.toInt()));
        break;
    case ftInteger:
    case ftAutoInc:
        out.Number<qint32>(value.toInt());
        break;
    case ftLargeint:
        out.Number<qint64>(value.toLongLong());
        break;
    case ftWord:
        out.Number<quint16>(static_cast<quint16>(value.toInt()));
        break;
    case ftBoolean:
        out.Number<quint16>(value.toBool() ? 0xFFFF : 0); // true is every bit set
        break;
    case ftFloat:
    case ftCurrency:
        out.Number<quint64>(DoubleBits(value.toDouble()));
        break;
    case ftBCD: {
        const QByteArray bcd = DecimalTextToBcd(DecimalText(value.toDouble()));
        if (bcd.isEmpty())
            throw EDatabaseError(QStringLiteral("The value of field '%1' cannot be stored as a decimal").arg(def.Name));
        out.Bytes(bcd);
        break;
    }
    case ftDate:
        out.Number<qint32>(PacketDay(value.toDate(), def.Name));
        break;
    case ftTime:
        out.Number<quint32>(static_cast<quint32>(value.toTime().msecsSinceStartOfDay()));
        break;
    case ftDateTime:
    case ftTimeStamp: {
        QDateTime converted;
        const QDateTime& dateTime = Stored(value, QMetaType::QDateTime, converted);
        const double ms = static_cast<double>(PacketDay(dateTime.date(), def.Name)) * 86400000.0 +
            static_cast<double>(dateTime.time().msecsSinceStartOfDay());
        out.Number<quint64>(DoubleBits(ms));
        break;
    }
    case ftUnknown:
        break;
    }
}

void WritePacket(TPacketOut& out, const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record)
{
    if (fields.Count() > 0xFFFF)
        throw EDatabaseError(QStringLiteral("A client-dataset file holds at most 65535 fields"));
    out.Bytes(Signature, sizeof Signature);
    out.Number<qint32>(PacketVersion);
    out.Number<qint32>(EngineVersion);
    out.Number<quint16>(static_cast<quint16>(fields.Count()));
    out.Number<qint32>(recordCount);
    out.Number<qint32>(PacketKind);
    out.Number<quint16>(0); // header size, set below

    std::vector<TPacketFieldType> types;
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldDef& def = fields[i];
        const TPacketFieldType type = PacketFieldTypeOf(def);
        const QByteArray name = ToAnsi(def.Name);
        if (FromAnsi(name) != def.Name)
            throw EDatabaseError(
                QStringLiteral("Field name '%1' cannot be stored in the 8-bit code page").arg(def.Name));
        out.ShortName(name, QStringLiteral("Field name '%1'").arg(def.Name));
        out.Number<quint16>(type.Size);
        out.Number<quint16>(type.Type);
        out.Number<quint16>(def.Required ? AttrRequired : 0);
        const quint16 propertyCount = (type.Width > 0 ? 1 : 0) + (type.SubType.isEmpty() ? 0 : 1);
        out.Number<quint16>(propertyCount);
        if (type.Width > 0)
            out.Property("WIDTH", btUInt, WidthBytes(type.Width));
        if (!type.SubType.isEmpty())
            out.Property("SUBTYPE", btZString, type.SubType);
        types.push_back(type);
    }
    // No change log: it is merged into the records.
    out.Number<quint16>(indexes.empty() ? 0 : 1);
    if (!indexes.empty()) {
        QStringList texts;
        for (const TIndexDef& index : indexes)
            texts << QStringList {index.Name, index.Fields, index.DescFields, index.CaseInsFields,
                QString::number(index.Options & 0x0F), QString::number(index.GroupingLevel)}
                         .join(QChar(0x1F));
        const QByteArray data = texts.join(QChar(0x1E)).toUtf8();
        if (data.size() > 0xFFFF)
            throw EDatabaseError(QStringLiteral("The index definitions are too long to be stored"));
        out.Property(IndexesProperty, btZString, data);
    }
    const qsizetype headerSize = out.Size();
    qToLittleEndian<quint16>(static_cast<quint16>(qMin<qsizetype>(headerSize, 0xFFFF)), out.At(22));

    const int fieldCount = fields.Count();
    const qsizetype flagBytes = (fieldCount + 3) / 4;
    for (int r = 0; r < recordCount; ++r) {
        const std::vector<QVariant>& values = record(r);
        const int present = std::min(fieldCount, static_cast<int>(values.size()));
        char* flags = out.Room(1 + flagBytes);
        flags[0] = 0; // unchanged record
        std::memset(flags + 1, 0, static_cast<size_t>(flagBytes));
        for (int f = 0; f < fieldCount; ++f)
            if (f >= present || !values[static_cast<size_t>(f)].isValid())
                flags[1 + f / 4] = static_cast<char>(flags[1 + f / 4] | (ValueNull << (2 * (f % 4))));
        out.Advance(1 + flagBytes);
        for (int f = 0; f < present; ++f)
            if (values[static_cast<size_t>(f)].isValid())
                WriteValue(out, fields[f], types[static_cast<size_t>(f)], values[static_cast<size_t>(f)]);
        out.FlushFull();
    }
}

} // namespace

QByteArray WriteBinaryDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record)
{
    TPacketOut out;
    WritePacket(out, fields, indexes, recordCount, record);
    return out.Take();
}

void WriteBinaryDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record, const TPacketSink& sink)
{
    TPacketOut out(&sink);
    WritePacket(out, fields, indexes, recordCount, record);
    out.Flush();
}

} // namespace vitralo

#include "platform/dataset/LegacyDataPacket.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/LoadBudget.h"
#include "platform/dataset/PacketCursor.h"

#include <QtEndian>

#include <zlib.h>

#include <array>
#include <cstring>

namespace vitralo {

namespace {

constexpr char magic[4] = {'V', 'C', 'D', 'S'};
constexpr quint16 formatVersion = 1;
constexpr quint32 maxNameBytes = 4096;

// Type codes stored in the file; never renumbered.
struct TypeCode {
    TFieldType Type;
    quint8 Code;
};
constexpr std::array<TypeCode, 19> typeCodes {{
    {ftString, 1},
    {ftWideString, 2},
    {ftSmallint, 3},
    {ftInteger, 4},
    {ftWord, 5},
    {ftLargeint, 6},
    {ftAutoInc, 7},
    {ftBoolean, 8},
    {ftFloat, 9},
    {ftCurrency, 10},
    {ftBCD, 11},
    {ftDate, 12},
    {ftTime, 13},
    {ftDateTime, 14},
    {ftTimeStamp, 15},
    {ftMemo, 16},
    {ftWideMemo, 17},
    {ftBlob, 18},
    {ftBytes, 19},
}};

quint8 CodeOf(TFieldType type)
{
    for (const auto& entry : typeCodes)
        if (entry.Type == type)
            return entry.Code;
    throw EDatabaseError(QStringLiteral("Field type %1 cannot be stored").arg(static_cast<int>(type)));
}

TFieldType TypeOf(quint8 code)
{
    for (const auto& entry : typeCodes)
        if (entry.Code == code)
            return entry.Type;
    return ftUnknown;
}

class Writer {
public:
    void Bytes(const char* data, qsizetype size) { FData.append(data, size); }
    template <typename T> void Number(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        Bytes(buffer, sizeof(T));
    }
    void Blob(const QByteArray& bytes)
    {
        Number<quint32>(static_cast<quint32>(bytes.size()));
        FData.append(bytes);
    }
    void Text(const QString& text) { Blob(text.toUtf8()); }
    QByteArray& Data() { return FData; }

private:
    QByteArray FData;
};

using Reader = TPacketCursor;

QByteArrayView BlobView(Reader& in, const char* what, quint32 limit = 0xFFFFFFFFu)
{
    const quint32 size = in.Number<quint32>(what);
    if (size > limit)
        in.Fail(QStringLiteral("%1 is too long").arg(QLatin1String(what)));
    return {in.Take(static_cast<qsizetype>(size), what), static_cast<qsizetype>(size)};
}

QString Text(Reader& in, const char* what, quint32 limit = 0xFFFFFFFFu)
{
    return QString::fromUtf8(BlobView(in, what, limit));
}

void WriteValue(Writer& out, TFieldType type, const QVariant& value)
{
    switch (type) {
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
        out.Text(value.toString());
        break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        out.Number<qint32>(value.toInt());
        break;
    case ftLargeint:
        out.Number<qint64>(value.toLongLong());
        break;
    case ftBoolean:
        out.Number<quint8>(value.toBool() ? 1 : 0);
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        out.Number<quint64>(DoubleBits(value.toDouble()));
        break;
    case ftDate:
        out.Number<qint64>(value.toDate().toJulianDay());
        break;
    case ftTime:
        out.Number<quint32>(static_cast<quint32>(value.toTime().msecsSinceStartOfDay()));
        break;
    case ftDateTime:
    case ftTimeStamp: {
        const QDateTime dateTime = value.toDateTime();
        out.Number<qint64>(dateTime.date().toJulianDay());
        out.Number<quint32>(static_cast<quint32>(dateTime.time().msecsSinceStartOfDay()));
        break;
    }
    case ftBlob:
    case ftBytes:
        out.Blob(value.toByteArray());
        break;
    case ftUnknown:
        break;
    }
}

QDate DateFromJulianDay(qint64 day);

QVariant ReadValue(Reader& in, TFieldType type, TLoadBudget& budget)
{
    switch (type) {
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftWideMemo: {
        const QByteArrayView bytes = BlobView(in, "text value");
        budget.Take(TLoadBudget::TextCost(bytes.size()));
        return QString::fromUtf8(bytes);
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return static_cast<int>(in.Number<qint32>("integer value"));
    case ftLargeint:
        return static_cast<qlonglong>(in.Number<qint64>("integer value"));
    case ftBoolean: {
        const quint8 flag = in.Number<quint8>("Boolean value");
        if (flag > 1)
            in.Fail(QStringLiteral("Boolean value %1").arg(flag));
        return flag == 1;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return BitsDouble(in.Number<quint64>("number value"));
    case ftDate: {
        const QDate date = DateFromJulianDay(in.Number<qint64>("date value"));
        if (!date.isValid())
            in.Fail(QStringLiteral("invalid date"));
        return date;
    }
    case ftTime: {
        const quint32 ms = in.Number<quint32>("time value");
        if (ms >= 86400000u)
            in.Fail(QStringLiteral("invalid time"));
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    }
    case ftDateTime:
    case ftTimeStamp: {
        const QDate date = DateFromJulianDay(in.Number<qint64>("date value"));
        const quint32 ms = in.Number<quint32>("time value");
        if (!date.isValid() || ms >= 86400000u)
            in.Fail(QStringLiteral("invalid date and time"));
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
    }
    case ftBlob:
    case ftBytes: {
        const QByteArrayView bytes = BlobView(in, "blob value");
        budget.Take(TLoadBudget::BytesCost(bytes.size()));
        return bytes.toByteArray();
    }
    case ftUnknown:
        break;
    }
    return {};
}

// Dates a file may hold: years 1 to 9999, as the original's date type.
QDate DateFromJulianDay(qint64 day)
{
    const QDate date = QDate::fromJulianDay(day);
    return date.isValid() && date.year() >= 1 && date.year() <= 9999 ? date : QDate();
}

quint32 Crc32(const QByteArray& data, qsizetype size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(data.constData());
    qsizetype done = 0;
    while (done < size) {
        const uInt chunk = static_cast<uInt>(std::min<qsizetype>(size - done, 1 << 30));
        crc = crc32(crc, bytes + done, chunk);
        done += chunk;
    }
    return static_cast<quint32>(crc);
}

} // namespace

QByteArray WriteLegacyDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record)
{
    Writer out;
    out.Bytes(magic, sizeof magic);
    out.Number<quint16>(formatVersion);
    out.Number<quint16>(0);
    out.Number<quint32>(static_cast<quint32>(fields.Count()));
    std::vector<TFieldType> types;
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldDef& def = fields[i];
        out.Text(def.Name);
        out.Number<quint8>(CodeOf(def.DataType));
        out.Number<quint32>(static_cast<quint32>(def.Size));
        out.Number<quint8>(def.Required ? 1 : 0);
        types.push_back(def.DataType);
    }
    out.Number<quint32>(static_cast<quint32>(indexes.size()));
    for (const TIndexDef& index : indexes) {
        out.Text(index.Name);
        out.Text(index.Fields);
        out.Text(index.DescFields);
        out.Text(index.CaseInsFields);
        out.Number<quint8>(static_cast<quint8>(index.Options & 0x0F));
        out.Number<qint32>(index.GroupingLevel);
    }
    out.Number<quint32>(static_cast<quint32>(recordCount));
    const size_t bitmapSize = (types.size() + 7) / 8;
    QByteArray bitmap;
    for (int r = 0; r < recordCount; ++r) {
        const std::vector<QVariant>& values = record(r);
        bitmap.fill('\0', static_cast<qsizetype>(bitmapSize));
        for (size_t f = 0; f < types.size(); ++f)
            if (f >= values.size() || !values[f].isValid())
                bitmap[static_cast<qsizetype>(f / 8)] =
                    static_cast<char>(bitmap[static_cast<qsizetype>(f / 8)] | (1 << (f % 8)));
        out.Bytes(bitmap.constData(), bitmap.size());
        for (size_t f = 0; f < types.size() && f < values.size(); ++f)
            if (values[f].isValid())
                WriteValue(out, types[f], values[f]);
    }
    out.Number<quint32>(Crc32(out.Data(), out.Data().size()));
    return out.Data();
}

bool IsLegacyDataPacket(const QByteArray& start)
{
    return start.size() >= qsizetype(sizeof magic) && std::memcmp(start.constData(), magic, sizeof magic) == 0;
}

TDataPacket ReadLegacyDataPacket(const QByteArray& data)
{
    constexpr qsizetype headerSize = 8;
    constexpr qsizetype checksumSize = 4;
    if (data.size() < headerSize + checksumSize || !IsLegacyDataPacket(data))
        throw EDatabaseError(QStringLiteral("Client-dataset data is damaged: not a client-dataset file"));
    Reader in(data, data.size() - checksumSize);
    in.Number<quint32>("header");
    const quint16 version = in.Number<quint16>("version");
    if (version != formatVersion)
        throw EDatabaseError(QStringLiteral("Client-dataset file version %1 is not supported").arg(version));
    in.Number<quint16>("flags");

    TDataPacket packet;
    const quint32 fieldCount = in.Count<quint32>("field count", 4 + 1 + 4 + 1);
    std::vector<TFieldType> types;
    for (quint32 i = 0; i < fieldCount; ++i) {
        const QString name = Text(in, "field name", maxNameBytes);
        const quint8 code = in.Number<quint8>("field type");
        const TFieldType type = TypeOf(code);
        if (type == ftUnknown)
            in.Fail(QStringLiteral("unknown field type %1").arg(code));
        const quint32 size = in.Number<quint32>("field size");
        if (size > 0x7FFFFFFFu)
            in.Fail(QStringLiteral("field size %1").arg(size));
        const quint8 flags = in.Number<quint8>("field flags");
        try {
            packet.Fields.Add(name, type, static_cast<int>(size), (flags & 1) != 0);
        } catch (const EDatabaseError& error) {
            in.Fail(error.Message());
        }
        types.push_back(type);
    }
    const quint32 indexCount = in.Count<quint32>("index count", 4 * 4 + 1 + 4);
    for (quint32 i = 0; i < indexCount; ++i) {
        TIndexDef index;
        index.Name = Text(in, "index name", maxNameBytes);
        index.Fields = Text(in, "index fields");
        index.DescFields = Text(in, "index descending fields");
        index.CaseInsFields = Text(in, "index case-insensitive fields");
        index.Options = in.Number<quint8>("index options") & 0x0F;
        index.GroupingLevel = in.Number<qint32>("index grouping level");
        packet.Indexes.push_back(index);
    }
    const qsizetype bitmapSize = static_cast<qsizetype>((types.size() + 7) / 8);
    const quint32 recordCount = in.Count<quint32>("record count", bitmapSize);
    if (types.empty() && recordCount != 0)
        in.Fail(QStringLiteral("records without fields"));
    TLoadBudget budget(data.size());
    budget.TakeRecords(recordCount, static_cast<qint64>(types.size()));
    packet.Records.reserve(recordCount);
    for (quint32 r = 0; r < recordCount; ++r) {
        in.Need(bitmapSize, "null flags");
        const QByteArray bitmap = data.mid(in.Position(), bitmapSize);
        in.Number<quint8>("null flags");
        for (qsizetype skip = 1; skip < bitmapSize; ++skip)
            in.Number<quint8>("null flags");
        std::vector<QVariant> values(types.size());
        for (size_t f = 0; f < types.size(); ++f) {
            const bool isNull = (static_cast<quint8>(bitmap[static_cast<qsizetype>(f / 8)]) >> (f % 8)) & 1;
            if (!isNull)
                values[f] = ReadValue(in, types[f], budget);
        }
        packet.Records.push_back(std::move(values));
    }
    if (in.Left() != 0)
        in.Fail(QStringLiteral("%1 unexpected bytes after the records").arg(in.Left()));
    const quint32 stored = qFromLittleEndian<quint32>(data.constData() + data.size() - checksumSize);
    if (stored != Crc32(data, data.size() - checksumSize))
        throw EDatabaseError(QStringLiteral("Client-dataset data is damaged: checksum mismatch"));
    return packet;
}

} // namespace vitralo

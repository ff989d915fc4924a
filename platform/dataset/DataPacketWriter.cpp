#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataPacketTypes.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/PacketCursor.h"

#include "platform/codepage/CodePage.h"

#include <QDateTime>
#include <QStringList>
#include <QtEndian>

namespace vitralo {

using namespace packet;

namespace {

class TPacketOut {
public:
    template <typename T> void Number(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        FData.append(buffer, sizeof(T));
    }
    void Bytes(const QByteArray& bytes) { FData.append(bytes); }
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
    QByteArray& Data() { return FData; }

private:
    QByteArray FData;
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

QByteArray Utf16(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}

void Varying(TPacketOut& out, quint16 lengthSize, const QByteArray& bytes, const QString& field)
{
    const quint64 limit = lengthSize == 1 ? 0xFFu : (lengthSize == 2 ? 0xFFFFu : 0xFFFFFFFFu);
    if (static_cast<quint64>(bytes.size()) > limit)
        throw EDatabaseError(QStringLiteral("The value of field '%1' is too long to be stored").arg(field));
    if (lengthSize == 1)
        out.Number<quint8>(static_cast<quint8>(bytes.size()));
    else if (lengthSize == 2)
        out.Number<quint16>(static_cast<quint16>(bytes.size()));
    else
        out.Number<quint32>(static_cast<quint32>(bytes.size()));
    out.Bytes(bytes);
}

qint32 PacketDay(const QDate& date, const QString& field)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw EDatabaseError(QStringLiteral("The date of field '%1' cannot be stored").arg(field));
    return static_cast<qint32>(DateToPacketDay(date));
}

void WriteValue(TPacketOut& out, const TFieldDef& def, const TPacketFieldType& type, const QVariant& value)
{
    switch (def.DataType) {
    case ftString:
    case ftMemo:
        Varying(out, type.Size, ToAnsi(value.toString()), def.Name);
        break;
    case ftWideString:
    case ftWideMemo:
        Varying(out, type.Size, Utf16(value.toString()), def.Name);
        break;
    case ftBlob:
    case ftBytes:
        Varying(out, type.Size, value.toByteArray(), def.Name);
        break;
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
        const QDateTime dateTime = value.toDateTime();
        const double ms = static_cast<double>(PacketDay(dateTime.date(), def.Name)) * 86400000.0 +
            static_cast<double>(dateTime.time().msecsSinceStartOfDay());
        out.Number<quint64>(DoubleBits(ms));
        break;
    }
    case ftUnknown:
        break;
    }
}

} // namespace

QByteArray WriteBinaryDataPacket(const TFieldDefs& fields, const std::vector<TIndexDef>& indexes, int recordCount,
    const std::function<const std::vector<QVariant>&(int)>& record)
{
    if (fields.Count() > 0xFFFF)
        throw EDatabaseError(QStringLiteral("A client-dataset file holds at most 65535 fields"));
    TPacketOut out;
    out.Bytes(QByteArray(Signature, sizeof Signature));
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
    const qsizetype headerSize = out.Data().size();
    qToLittleEndian<quint16>(static_cast<quint16>(qMin<qsizetype>(headerSize, 0xFFFF)), out.Data().data() + 22);

    const qsizetype flagBytes = (fields.Count() + 3) / 4;
    QByteArray flags;
    for (int r = 0; r < recordCount; ++r) {
        const std::vector<QVariant>& values = record(r);
        out.Number<quint8>(0); // unchanged record
        flags.fill('\0', flagBytes);
        for (int f = 0; f < fields.Count(); ++f)
            if (static_cast<size_t>(f) >= values.size() || !values[static_cast<size_t>(f)].isValid())
                flags[f / 4] = static_cast<char>(flags[f / 4] | (ValueNull << (2 * (f % 4))));
        out.Bytes(flags);
        for (int f = 0; f < fields.Count() && static_cast<size_t>(f) < values.size(); ++f)
            if (values[static_cast<size_t>(f)].isValid())
                WriteValue(out, fields[f], types[static_cast<size_t>(f)], values[static_cast<size_t>(f)]);
    }
    return out.Data();
}

} // namespace vitralo

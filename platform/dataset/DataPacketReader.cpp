#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataPacketChanges.h"
#include "platform/dataset/DataPacketTypes.h"
#include "platform/dataset/PacketCursor.h"

#include "platform/codepage/CodePage.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <map>

namespace vitralo {

using namespace packet;

namespace {

constexpr int maxNesting = 16;
constexpr qsizetype minimumDescriptor = 1 + 2 + 2 + 2 + 2;
constexpr qsizetype minimumProperty = 1 + 2 + 2;

struct TProperty {
    quint16 Type = 0;
    QByteArray Data;
};
using TProperties = std::map<QByteArray, TProperty>;

// A field as described in the packet; a nested dataset keeps its own fields.
struct TColumn {
    QString Name;
    TPacketFieldType Packet;
    quint16 Attributes = 0;
    TFieldType Type = ftUnknown; // ftUnknown for a nested dataset, read and left out
    int Size = 0;
    std::vector<TColumn> Children;
};

QByteArray ShortName(TPacketCursor& in, const char* what)
{
    const quint8 length = in.Number<quint8>(what);
    return in.Bytes(length, what);
}

TProperties ReadProperties(TPacketCursor& in, const char* what)
{
    TProperties properties;
    const quint16 count = in.Count<quint16>(what, minimumProperty);
    for (quint16 i = 0; i < count; ++i) {
        const QByteArray name = ShortName(in, "property name");
        const quint16 size = in.Number<quint16>("property size");
        const quint16 type = in.Number<quint16>("property type");
        properties[name.toUpper()] = TProperty {type, in.Bytes(size, "property value")};
    }
    return properties;
}

qint64 IntegerProperty(const TProperties& properties, const char* name)
{
    const auto found = properties.find(QByteArray(name));
    if (found == properties.end())
        return 0;
    const QByteArray& data = found->second.Data;
    switch (data.size()) {
    case 1:
        return static_cast<quint8>(data[0]);
    case 2:
        return qFromLittleEndian<quint16>(data.constData());
    case 4:
        return qFromLittleEndian<qint32>(data.constData());
    default:
        return 0;
    }
}

QByteArray TextProperty(const TProperties& properties, const char* name)
{
    const auto found = properties.find(QByteArray(name));
    if (found == properties.end())
        return {};
    QByteArray text = found->second.Data;
    const qsizetype end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}

std::vector<TColumn> ReadColumns(TPacketCursor& in, int count, int depth)
{
    if (depth > maxNesting)
        in.Fail(QStringLiteral("datasets nested more than %1 deep").arg(maxNesting));
    if (static_cast<qsizetype>(count) > in.Left() / minimumDescriptor)
        in.Fail(QStringLiteral("field count %1 is more than the data can hold").arg(count));
    std::vector<TColumn> columns;
    for (int i = 0; i < count; ++i) {
        TColumn column;
        const QByteArray name = ShortName(in, "field name");
        column.Name = FromAnsi(name);
        column.Packet.Size = in.Number<quint16>("field size");
        column.Packet.Type = in.Number<quint16>("field type");
        column.Attributes = in.Number<quint16>("field attributes");
        const TProperties properties = ReadProperties(in, "field property count");
        column.Packet.Width = static_cast<int>(IntegerProperty(properties, "WIDTH"));
        column.Packet.SubType = TextProperty(properties, "SUBTYPE");
        if ((column.Packet.Type & BaseTypeMask) == btNested) {
            column.Children = ReadColumns(in, column.Packet.Size, depth + 1);
        } else {
            column.Type = FieldTypeOfPacket(column.Packet, column.Size);
            if (column.Type == ftUnknown)
                in.Fail(QStringLiteral("field '%1' has type %2 of size %3, which is not supported")
                            .arg(column.Name)
                            .arg(column.Packet.Type)
                            .arg(column.Packet.Size));
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

QDateTime TimeStampValue(TPacketCursor& in)
{
    const double ms = BitsDouble(in.Number<quint64>("date and time value"));
    if (!std::isfinite(ms) || ms < 0 || ms > 4e14)
        in.Fail(QStringLiteral("invalid date and time"));
    const qint64 whole = std::llround(std::floor(ms));
    const QDate date = PacketDayToDate(whole / 86400000);
    if (!date.isValid())
        in.Fail(QStringLiteral("invalid date and time"));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(whole % 86400000)));
}

QByteArray VaryingBytes(TPacketCursor& in, quint16 lengthSize)
{
    quint32 length = 0;
    if (lengthSize == 1)
        length = in.Number<quint8>("value length");
    else if (lengthSize == 2)
        length = in.Number<quint16>("value length");
    else
        length = in.Number<quint32>("value length");
    if (length > static_cast<quint64>(in.Left()))
        in.Fail(QStringLiteral("value of %1 bytes runs past the end of the data").arg(length));
    return in.Bytes(static_cast<qsizetype>(length), "value");
}

QString WideText(TPacketCursor& in, const QByteArray& bytes)
{
    if (bytes.size() % 2 != 0)
        in.Fail(QStringLiteral("wide text of an odd byte count"));
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return text;
}

// A fixed text ends at its first zero byte.
QByteArray FixedText(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

void SkipRows(TPacketCursor& in, const std::vector<TColumn>& columns, int depth);

QVariant ReadValue(TPacketCursor& in, const TColumn& column, int depth)
{
    const quint16 size = column.Packet.Size;
    const bool varying = (column.Packet.Type & Varying) != 0;
    switch (column.Packet.Type & BaseTypeMask) {
    case btInt:
        switch (size) {
        case 1:
            return static_cast<int>(in.Number<qint8>("integer value"));
        case 2:
            return static_cast<int>(in.Number<qint16>("integer value"));
        case 4:
            return static_cast<int>(in.Number<qint32>("integer value"));
        default:
            return static_cast<qlonglong>(in.Number<qint64>("integer value"));
        }
    case btUInt:
        switch (size) {
        case 1:
            return static_cast<int>(in.Number<quint8>("integer value"));
        case 2:
            return static_cast<int>(in.Number<quint16>("integer value"));
        default:
            return static_cast<qlonglong>(in.Number<quint32>("integer value"));
        }
    case btBool:
        return size == 1 ? in.Number<quint8>("Boolean value") != 0 : in.Number<quint16>("Boolean value") != 0;
    case btFloat: {
        const double number = BitsDouble(in.Number<quint64>("number value"));
        if (!std::isfinite(number))
            in.Fail(QStringLiteral("number value is not finite"));
        return number;
    }
    case btBcd: {
        const QString text = BcdToDecimalText(in.Bytes(BcdSize, "decimal value"));
        if (text.isEmpty())
            in.Fail(QStringLiteral("invalid decimal value"));
        return text.toDouble();
    }
    case btDate: {
        const QDate date = PacketDayToDate(in.Number<qint32>("date value"));
        if (!date.isValid())
            in.Fail(QStringLiteral("invalid date"));
        return date;
    }
    case btTime: {
        const quint32 ms = in.Number<quint32>("time value");
        if (ms >= 86400000u)
            in.Fail(QStringLiteral("invalid time"));
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    }
    case btTimeStamp:
        return TimeStampValue(in);
    case btZString:
        return FromAnsi(varying ? VaryingBytes(in, size) : FixedText(in.Bytes(size, "text value")));
    case btUnicode: {
        QString text = WideText(in, varying ? VaryingBytes(in, size) : in.Bytes(size, "text value"));
        if (!varying && text.indexOf(QChar(0)) >= 0)
            text.truncate(text.indexOf(QChar(0)));
        return text;
    }
    case btBytes: {
        const QByteArray bytes = varying ? VaryingBytes(in, size) : in.Bytes(size, "bytes value");
        if (column.Type == ftMemo)
            return FromAnsi(bytes);
        if (column.Type == ftWideMemo)
            return WideText(in, bytes);
        return bytes;
    }
    case btNested:
        SkipRows(in, column.Children, depth + 1);
        return {};
    default:
        in.Fail(QStringLiteral("field type %1").arg(column.Packet.Type));
    }
}

// The records of one dataset, as stored.
std::vector<TPacketRow> ReadRows(TPacketCursor& in, const std::vector<TColumn>& columns, qint32 count, int depth)
{
    const qsizetype flagBytes = static_cast<qsizetype>((columns.size() + 3) / 4);
    if (count < 0 || static_cast<qsizetype>(count) > in.Left() / (1 + flagBytes))
        in.Fail(QStringLiteral("record count %1 is more than the data can hold").arg(count));
    std::vector<TPacketRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (qint32 r = 0; r < count; ++r) {
        TPacketRow row;
        row.Status = in.Number<quint8>("record status");
        const QByteArray flags = in.Bytes(flagBytes, "record field flags");
        row.Values.resize(columns.size());
        row.Unchanged.resize(columns.size());
        for (size_t f = 0; f < columns.size(); ++f) {
            const int state = (static_cast<quint8>(flags[static_cast<qsizetype>(f / 4)]) >> (2 * (f % 4))) & 3;
            if (state == ValuePresent)
                row.Values[f] = ReadValue(in, columns[f], depth);
            else if (state == ValueUnchanged)
                row.Unchanged[f] = true;
            else if (state != ValueNull)
                in.Fail(QStringLiteral("field state %1").arg(state));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void SkipRows(TPacketCursor& in, const std::vector<TColumn>& columns, int depth)
{
    if (depth > maxNesting)
        in.Fail(QStringLiteral("datasets nested more than %1 deep").arg(maxNesting));
    ReadRows(in, columns, in.Number<qint32>("nested record count"), depth);
}

std::vector<TIndexDef> Indexes(TPacketCursor& in, const TProperties& properties)
{
    const auto found = properties.find(QByteArray(IndexesProperty));
    if (found == properties.end())
        return {};
    std::vector<TIndexDef> indexes;
    for (const QString& text : QString::fromUtf8(found->second.Data).split(QChar(0x1E))) {
        const QStringList parts = text.split(QChar(0x1F));
        bool optionsOk = false;
        bool levelOk = false;
        TIndexDef index;
        if (parts.size() == 6) {
            index.Options = parts[4].toUInt(&optionsOk) & 0x0F;
            index.GroupingLevel = parts[5].toInt(&levelOk);
        }
        if (!optionsOk || !levelOk)
            in.Fail(QStringLiteral("index definition '%1'").arg(text.left(40)));
        index.Name = parts[0];
        index.Fields = parts[1];
        index.DescFields = parts[2];
        index.CaseInsFields = parts[3];
        indexes.push_back(index);
    }
    return indexes;
}

std::vector<quint32> ChangeLog(const TProperties& properties)
{
    const auto found = properties.find(QByteArray(ChangeLogProperty));
    if (found == properties.end())
        return {};
    const QByteArray& data = found->second.Data;
    std::vector<quint32> log(static_cast<size_t>(data.size() / 4));
    for (size_t i = 0; i < log.size(); ++i)
        log[i] = qFromLittleEndian<quint32>(data.constData() + 4 * i);
    return log;
}

} // namespace

bool IsBinaryDataPacket(const QByteArray& start)
{
    return start.size() >= qsizetype(sizeof Signature) &&
        std::memcmp(start.constData(), Signature, sizeof Signature) == 0;
}

TDataPacket ReadBinaryDataPacket(const QByteArray& data)
{
    TPacketCursor in(data, data.size());
    if (!IsBinaryDataPacket(data))
        in.Fail(QStringLiteral("not a data packet"));
    in.Bytes(sizeof Signature, "signature");
    const qint32 version = in.Number<qint32>("packet version");
    if (version < 1)
        throw EDatabaseError(QStringLiteral("Client-dataset file version %1 is not supported").arg(version));
    in.Number<qint32>("engine version");
    const quint16 fieldCount = in.Number<quint16>("field count");
    const qint32 recordCount = in.Number<qint32>("record count");
    in.Number<qint32>("packet kind");
    in.Number<quint16>("header size");

    const std::vector<TColumn> columns = ReadColumns(in, fieldCount, 0);
    const TProperties properties = ReadProperties(in, "dataset property count");
    std::vector<TPacketRow> rows = ReadRows(in, columns, recordCount, 0);
    if (in.Left() != 0)
        in.Fail(QStringLiteral("%1 unexpected bytes after the records").arg(in.Left()));

    TDataPacket packet;
    packet.Indexes = Indexes(in, properties);
    std::vector<size_t> kept;
    for (size_t f = 0; f < columns.size(); ++f) {
        const TColumn& column = columns[f];
        if (column.Type == ftUnknown)
            continue; // a nested dataset: our tables hold none
        try {
            packet.Fields.Add(column.Name, column.Type, column.Size, (column.Attributes & AttrRequired) != 0);
        } catch (const EDatabaseError& error) {
            in.Fail(error.Message());
        }
        kept.push_back(f);
    }
    for (std::vector<QVariant>& values : MergePacketChanges(std::move(rows), ChangeLog(properties))) {
        std::vector<QVariant> record;
        record.reserve(kept.size());
        for (size_t f : kept)
            record.push_back(std::move(values[f]));
        packet.Records.push_back(std::move(record));
    }
    return packet;
}

} // namespace vitralo

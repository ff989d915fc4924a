#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataPacketChanges.h"
#include "platform/dataset/DataPacketTypes.h"
#include "platform/dataset/LoadBudget.h"
#include "platform/dataset/PacketCursor.h"

#include "platform/codepage/CodePage.h"
#include "platform/codepage/Utf16Text.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QStringList>

#include <array>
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

// How the values of a field are read, decided once per field.
enum class TValueKind : quint8 {
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    Bool8,
    Bool16,
    Float,
    Bcd,
    Date,
    Time,
    TimeStamp,
    Ansi, // 8-bit text; a fixed one ends at its first zero byte
    Wide, // UTF-16LE text; a fixed one ends at its first zero unit
    Bytes,
    Nested,
};

// A field as described in the packet; a nested dataset keeps its own fields.
struct TColumn {
    QString Name;
    TPacketFieldType Packet;
    quint16 Attributes = 0;
    TFieldType Type = ftUnknown; // ftUnknown for a nested dataset, read and left out
    int Size = 0;
    std::vector<TColumn> Children;
    TValueKind Kind = TValueKind::Nested;
    bool Varying = false;
    int Kept = -1; // place among the fields kept; -1 for one left out
    bool KeptText = false; // a text field kept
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

TValueKind KindOf(const TColumn& column)
{
    const quint16 size = column.Packet.Size;
    switch (column.Packet.Type & BaseTypeMask) {
    case btInt:
        return size == 1 ? TValueKind::Int8
                         : (size == 2 ? TValueKind::Int16 : (size == 4 ? TValueKind::Int32 : TValueKind::Int64));
    case btUInt:
        return size == 1 ? TValueKind::UInt8 : (size == 2 ? TValueKind::UInt16 : TValueKind::UInt32);
    case btBool:
        return size == 1 ? TValueKind::Bool8 : TValueKind::Bool16;
    case btFloat:
        return TValueKind::Float;
    case btBcd:
        return TValueKind::Bcd;
    case btDate:
        return TValueKind::Date;
    case btTime:
        return TValueKind::Time;
    case btTimeStamp:
        return TValueKind::TimeStamp;
    case btZString:
        return TValueKind::Ansi;
    case btUnicode:
        return TValueKind::Wide;
    case btBytes:
        // Memos are always varying, so they never end at a zero.
        if (column.Type == ftMemo)
            return TValueKind::Ansi;
        return column.Type == ftWideMemo ? TValueKind::Wide : TValueKind::Bytes;
    default:
        return TValueKind::Nested;
    }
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
        column.Kind = KindOf(column);
        column.Varying = (column.Packet.Type & Varying) != 0;
        columns.push_back(std::move(column));
    }
    return columns;
}

// Date-times met before in the same data: making a local date-time asks the
// system for its time zone, which costs far more than reading the value.
class TDateTimeCache {
public:
    template <typename Make> const QDateTime& Get(quint64 bits, Make make)
    {
        TSlot& slot = FSlots[(bits * 0x9E3779B97F4A7C15ull) >> (64 - slotBits)];
        if (!slot.Used || slot.Bits != bits) {
            slot.Value = make();
            slot.Bits = bits;
            slot.Used = true;
        }
        return slot.Value;
    }

private:
    static constexpr int slotBits = 8;
    struct TSlot {
        quint64 Bits = 0;
        bool Used = false;
        QDateTime Value;
    };
    std::array<TSlot, 1 << slotBits> FSlots;
};

// Reads the records of a packet, taking their memory from the budget.
class TRecordReader {
public:
    TRecordReader(TPacketCursor& in, TLoadBudget& budget) : FIn(in), FBudget(budget) { }

    // The records of the packet's own dataset, with the fields kept.
    TPacketRows Read(const std::vector<TColumn>& columns, qint32 count, int keptCount)
    {
        const qsizetype flagBytes = CheckCount(columns, count);
        FBudget.TakeRecords(count, keptCount);
        TPacketRows rows;
        rows.Values.reserve(static_cast<size_t>(count));
        rows.Status.reserve(static_cast<size_t>(count));
        // Per field, the bytes of the text read in the record before; none
        // when that record held no text there.
        std::vector<QByteArrayView> lastTexts(columns.size());
        for (qint32 r = 0; r < count; ++r) {
            rows.Status.push_back(FIn.Number<quint8>("record status"));
            const auto* flags = reinterpret_cast<const quint8*>(FIn.Take(flagBytes, "record field flags"));
            const std::vector<QVariant>* previous = r > 0 ? &rows.Values.back() : nullptr;
            std::vector<QVariant>& values = rows.Values.emplace_back();
            values.reserve(static_cast<size_t>(keptCount));
            for (size_t f = 0; f < columns.size(); ++f) {
                const TColumn& column = columns[f];
                switch (State(flags, f)) {
                case ValuePresent:
                    if (column.KeptText)
                        values.push_back(KeptText(column, lastTexts[f],
                            previous ? &(*previous)[static_cast<size_t>(column.Kept)] : nullptr));
                    else if (column.Kept >= 0)
                        values.push_back(ReadValue(column, 0));
                    else
                        ReadValue(column, 0);
                    break;
                case ValueUnchanged:
                    FBudget.Take(sizeof(TPacketRows::TUnchanged));
                    rows.Unchanged.push_back({static_cast<size_t>(r), column.Kept});
                    [[fallthrough]];
                default:
                    lastTexts[f] = {};
                    if (column.Kept >= 0)
                        values.emplace_back();
                    break;
                }
            }
        }
        return rows;
    }

private:
    qsizetype CheckCount(const std::vector<TColumn>& columns, qint32 count) const
    {
        const qsizetype flagBytes = static_cast<qsizetype>((columns.size() + 3) / 4);
        if (count < 0 || static_cast<qsizetype>(count) > FIn.Left() / (1 + flagBytes))
            FIn.Fail(QStringLiteral("record count %1 is more than the data can hold").arg(count));
        return flagBytes;
    }
    // The state of field `f`; a state that is none of the three is damage.
    int State(const quint8* flags, size_t f) const
    {
        const int state = (flags[f / 4] >> (2 * (f % 4))) & 3;
        if (state != ValuePresent && state != ValueNull && state != ValueUnchanged)
            FIn.Fail(QStringLiteral("field state %1").arg(state));
        return state;
    }

    // The records of a nested dataset: read whole, so that they are checked
    // as any other, and left out.
    void Skip(const std::vector<TColumn>& columns, int depth)
    {
        if (depth > maxNesting)
            FIn.Fail(QStringLiteral("datasets nested more than %1 deep").arg(maxNesting));
        const qint32 count = FIn.Number<qint32>("nested record count");
        const qsizetype flagBytes = CheckCount(columns, count);
        for (qint32 r = 0; r < count; ++r) {
            FIn.Number<quint8>("record status");
            const auto* flags = reinterpret_cast<const quint8*>(FIn.Take(flagBytes, "record field flags"));
            for (size_t f = 0; f < columns.size(); ++f)
                if (State(flags, f) == ValuePresent)
                    ReadValue(columns[f], depth);
        }
    }

    quint32 Length(quint16 lengthSize)
    {
        quint32 length = 0;
        if (lengthSize == 1)
            length = FIn.Number<quint8>("value length");
        else if (lengthSize == 2)
            length = FIn.Number<quint16>("value length");
        else
            length = FIn.Number<quint32>("value length");
        if (length > static_cast<quint64>(FIn.Left()))
            FIn.Fail(QStringLiteral("value of %1 bytes runs past the end of the data").arg(length));
        return length;
    }

    // The bytes of a text value where they lie in the data; a fixed one ends
    // at its first zero (unit).
    QByteArrayView TextBytes(const TColumn& column)
    {
        qsizetype size = column.Varying ? Length(column.Packet.Size) : column.Packet.Size;
        if (column.Kind == TValueKind::Ansi) {
            const char* bytes = FIn.Take(size, "text value");
            if (!column.Varying)
                size = qstrnlen(bytes, static_cast<size_t>(size));
            return {bytes, size};
        }
        if (size % 2 != 0)
            FIn.Fail(QStringLiteral("wide text of an odd byte count"));
        const char* bytes = FIn.Take(size, "text value");
        if (!column.Varying)
            for (qsizetype i = 0; i < size; i += 2)
                if (bytes[i] == 0 && bytes[i + 1] == 0) {
                    size = i;
                    break;
                }
        return {bytes, size};
    }

    QVariant Text(const TColumn& column, QByteArrayView bytes)
    {
        if (column.Kind == TValueKind::Ansi) {
            FBudget.Take(TLoadBudget::TextCost(bytes.size()));
            QString text(bytes.size(), Qt::Uninitialized);
            FromAnsi(bytes, reinterpret_cast<char16_t*>(text.data()));
            return VariantOf(std::move(text));
        }
        FBudget.Take(TLoadBudget::TextCost(bytes.size() / 2));
        return VariantOf(FromUtf16LE(bytes));
    }

    // A text of a kept field: the same bytes as the field's value in the
    // record before share its text, as a column of repeated names does, so
    // such a column takes one text however many records repeat it.
    QVariant KeptText(const TColumn& column, QByteArrayView& last, const QVariant* previous)
    {
        const QByteArrayView bytes = TextBytes(column);
        if (previous && last.data() && SameBytes(last, bytes))
            return *previous;
        last = bytes;
        return Text(column, bytes);
    }
    // Texts of a column mostly differ, and then mostly at their end (numbered
    // names): the last eight bytes are looked at first.
    static bool SameBytes(QByteArrayView a, QByteArrayView b)
    {
        const qsizetype size = a.size();
        if (size != b.size())
            return false;
        if (size >= 8) {
            quint64 endA = 0;
            quint64 endB = 0;
            std::memcpy(&endA, a.data() + size - 8, 8);
            std::memcpy(&endB, b.data() + size - 8, 8);
            if (endA != endB)
                return false;
        }
        return std::memcmp(a.data(), b.data(), static_cast<size_t>(size)) == 0;
    }

    QVariant TimeStamp()
    {
        const quint64 bits = FIn.Number<quint64>("date and time value");
        const double ms = BitsDouble(bits);
        if (!std::isfinite(ms) || ms < 0 || ms > 4e14)
            FIn.Fail(QStringLiteral("invalid date and time"));
        const qint64 whole = std::llround(std::floor(ms));
        const QDate date = PacketDayToDate(whole / 86400000);
        if (!date.isValid())
            FIn.Fail(QStringLiteral("invalid date and time"));
        return FDateTimes.Get(
            bits, [&] { return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(whole % 86400000))); });
    }

    QVariant ReadValue(const TColumn& column, int depth)
    {
        switch (column.Kind) {
        case TValueKind::Int8:
            return static_cast<int>(FIn.Number<qint8>("integer value"));
        case TValueKind::Int16:
            return static_cast<int>(FIn.Number<qint16>("integer value"));
        case TValueKind::Int32:
            return static_cast<int>(FIn.Number<qint32>("integer value"));
        case TValueKind::Int64:
            return static_cast<qlonglong>(FIn.Number<qint64>("integer value"));
        case TValueKind::UInt8:
            return static_cast<int>(FIn.Number<quint8>("integer value"));
        case TValueKind::UInt16:
            return static_cast<int>(FIn.Number<quint16>("integer value"));
        case TValueKind::UInt32:
            return static_cast<qlonglong>(FIn.Number<quint32>("integer value"));
        case TValueKind::Bool8:
            return FIn.Number<quint8>("Boolean value") != 0;
        case TValueKind::Bool16:
            return FIn.Number<quint16>("Boolean value") != 0;
        case TValueKind::Float: {
            const double number = BitsDouble(FIn.Number<quint64>("number value"));
            if (!std::isfinite(number))
                FIn.Fail(QStringLiteral("number value is not finite"));
            return number;
        }
        case TValueKind::Bcd: {
            const QString text = BcdToDecimalText(QByteArray::fromRawData(FIn.Take(BcdSize, "decimal value"), BcdSize));
            if (text.isEmpty())
                FIn.Fail(QStringLiteral("invalid decimal value"));
            return text.toDouble();
        }
        case TValueKind::Date: {
            const QDate date = PacketDayToDate(FIn.Number<qint32>("date value"));
            if (!date.isValid())
                FIn.Fail(QStringLiteral("invalid date"));
            return date;
        }
        case TValueKind::Time: {
            const quint32 ms = FIn.Number<quint32>("time value");
            if (ms >= 86400000u)
                FIn.Fail(QStringLiteral("invalid time"));
            return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
        }
        case TValueKind::TimeStamp:
            return TimeStamp();
        case TValueKind::Ansi:
        case TValueKind::Wide:
            return Text(column, TextBytes(column));
        case TValueKind::Bytes: {
            const qsizetype size = column.Varying ? Length(column.Packet.Size) : column.Packet.Size;
            const char* bytes = FIn.Take(size, "bytes value");
            FBudget.Take(TLoadBudget::BytesCost(size));
            return VariantOf(QByteArray(bytes, size));
        }
        case TValueKind::Nested:
            Skip(column.Children, depth + 1);
            return {};
        }
        return {};
    }

    TPacketCursor& FIn;
    TLoadBudget& FBudget;
    TDateTimeCache FDateTimes;
};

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

    std::vector<TColumn> columns = ReadColumns(in, fieldCount, 0);
    if (columns.empty() && recordCount != 0)
        in.Fail(QStringLiteral("records without fields")); // no program makes a table without fields
    const TProperties properties = ReadProperties(in, "dataset property count");
    TDataPacket packet;
    int kept = 0;
    for (TColumn& column : columns) {
        if (column.Type == ftUnknown)
            continue; // a nested dataset: our tables hold none
        try {
            packet.Fields.Add(column.Name, column.Type, column.Size, (column.Attributes & AttrRequired) != 0);
        } catch (const EDatabaseError& error) {
            in.Fail(error.Message());
        }
        column.Kept = kept++;
        column.KeptText = column.Kind == TValueKind::Ansi || column.Kind == TValueKind::Wide;
    }
    TLoadBudget budget(data.size());
    TPacketRows rows = TRecordReader(in, budget).Read(columns, recordCount, kept);
    if (in.Left() != 0)
        in.Fail(QStringLiteral("%1 unexpected bytes after the records").arg(in.Left()));
    packet.Indexes = Indexes(in, properties);
    packet.Records = MergePacketChanges(std::move(rows), ChangeLog(properties));
    return packet;
}

} // namespace vitralo

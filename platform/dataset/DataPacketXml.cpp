#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataPacketChanges.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/LoadBudget.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <type_traits>

namespace vitralo {

namespace {

constexpr int maxNesting = 16;

[[noreturn]] void Damaged(const QXmlStreamReader& xml, const QString& what)
{
    throw EDatabaseError(
        QStringLiteral("Client-dataset data is damaged: %1 (at line %2)").arg(what).arg(xml.lineNumber()));
}

struct TXmlColumn {
    QString Name;
    TFieldType Type = ftUnknown; // ftUnknown for a nested dataset, read and left out
    int Size = 0;
    bool Required = false;
};

bool IsTrue(const QStringView text) { return text.compare(u"true", Qt::CaseInsensitive) == 0; }

TFieldType XmlFieldType(const QString& type, const QString& subType, int width, int& size)
{
    size = 0;
    const auto sub = [&](const char* name) { return subType.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (type == QLatin1String("string")) {
        size = width;
        return ftString;
    }
    if (type == QLatin1String("string.uni")) {
        size = width / 2;
        return ftWideString;
    }
    if (type == QLatin1String("i1") || type == QLatin1String("i2"))
        return ftSmallint;
    if (type == QLatin1String("i4"))
        return sub("Autoinc") ? ftAutoInc : ftInteger;
    if (type == QLatin1String("i8") || type == QLatin1String("ui4"))
        return ftLargeint;
    if (type == QLatin1String("ui1") || type == QLatin1String("ui2"))
        return ftWord;
    if (type == QLatin1String("boolean"))
        return ftBoolean;
    if (type == QLatin1String("r8"))
        return sub("Money") ? ftCurrency : ftFloat;
    if (type == QLatin1String("fixed") || type == QLatin1String("fixedFMT"))
        return ftBCD;
    if (type == QLatin1String("date"))
        return ftDate;
    if (type == QLatin1String("time"))
        return ftTime;
    if (type == QLatin1String("datetime"))
        return ftDateTime;
    if (type == QLatin1String("SQLdateTime"))
        return ftTimeStamp;
    if (type == QLatin1String("bin.hex")) {
        if (sub("Text"))
            return ftMemo;
        if (sub("WideText"))
            return ftWideMemo;
        return subType.isEmpty() ? ftBytes : ftBlob;
    }
    return ftUnknown;
}

// "20240229", "20240229T13:45:10", "13:45:10" with milliseconds written right
// after the seconds ("13:45:10250"), or ISO texts.
QDate XmlDate(const QString& text) { return QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd")); }

QTime XmlTime(const QString& text)
{
    const QTime time = QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid() || text.size() == 8)
        return time;
    bool ok = false;
    const int ms = text.mid(8).toInt(&ok);
    return ok && ms >= 0 && ms < 1000 ? time.addMSecs(ms) : QTime();
}

// Fast readings of the plain forms packets write; anything else goes the
// general way, which gives the same results and the same refusals.
bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

int Digits(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return value;
}

bool AllDigits(QStringView text, qsizetype from, qsizetype count)
{
    if (text.size() < from + count)
        return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

// "yyyyMMdd" and nothing more; invalid otherwise.
QDate PlainDate(QStringView text)
{
    if (text.size() != 8 || !AllDigits(text, 0, 8))
        return {};
    return QDate(Digits(text, 0, 4), Digits(text, 4, 2), Digits(text, 6, 2));
}

// "hh:mm:ss" with up to three digits of milliseconds after it; invalid otherwise.
QTime PlainTime(QStringView text)
{
    if (text.size() < 8 || text.size() > 11 || !AllDigits(text, 0, 2) || text[2] != u':' || !AllDigits(text, 3, 2) ||
        text[5] != u':' || !AllDigits(text, 6, 2) || !AllDigits(text, 8, text.size() - 8))
        return {};
    const QTime time(Digits(text, 0, 2), Digits(text, 3, 2), Digits(text, 6, 2));
    return time.isValid() ? time.addMSecs(Digits(text, 8, text.size() - 8)) : QTime();
}

// A number of only digits, '-', '.' and exponent letters, read whole.
template <typename T> bool PlainNumber(QStringView text, T& value)
{
    char ascii[64];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof ascii))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool allowed =
            (c >= '0' && c <= '9') || c == '-' || (std::is_floating_point_v<T> && (c == '.' || c == 'e' || c == 'E'));
        if (!allowed)
            return false;
        ascii[i] = static_cast<char>(c);
    }
    const char* end = ascii + text.size();
    const auto [stop, error] = std::from_chars(ascii, end, value);
    if constexpr (std::is_floating_point_v<T>)
        return error == std::errc() && stop == end && std::isfinite(value);
    else
        return error == std::errc() && stop == end;
}

QVariant PlainValue(const TXmlColumn& column, QStringView text)
{
    switch (column.Type) {
    case ftDate:
        if (const QDate date = PlainDate(text); date.isValid())
            return date;
        break;
    case ftTime:
        if (const QTime time = PlainTime(text); time.isValid())
            return time;
        break;
    case ftDateTime:
    case ftTimeStamp: {
        const qsizetype t = text.indexOf(u'T');
        const QDate date = PlainDate(t < 0 ? text : text.left(t));
        const QTime time = t < 0 ? QTime(0, 0) : PlainTime(text.mid(t + 1));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
        break;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
        long long number = 0;
        if (PlainNumber(text, number) && number >= INT_MIN && number <= INT_MAX)
            return static_cast<int>(number);
        break;
    }
    case ftLargeint: {
        long long number = 0;
        if (PlainNumber(text, number))
            return static_cast<qlonglong>(number);
        break;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
        double number = 0;
        if (PlainNumber(text, number))
            return number;
        break;
    }
    default:
        break;
    }
    return {};
}

QVariant XmlValue(const QXmlStreamReader& xml, const TXmlColumn& column, const QString& text)
{
    QVariant value;
    switch (column.Type) {
    case ftDate:
        if (const QDate date = XmlDate(text); date.isValid())
            value = date;
        break;
    case ftTime:
        if (const QTime time = XmlTime(text); time.isValid())
            value = time;
        break;
    case ftDateTime:
    case ftTimeStamp: {
        const qsizetype t = text.indexOf(QLatin1Char('T'));
        const QDate date = XmlDate(text.left(t < 0 ? text.size() : t));
        const QTime time = t < 0 ? QTime(0, 0) : XmlTime(text.mid(t + 1));
        if (date.isValid() && time.isValid())
            value = QDateTime(date, time);
        break;
    }
    case ftBoolean:
        if (IsTrue(text) || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            value = IsTrue(text);
        break;
    case ftBlob:
    case ftBytes: {
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            value = *decoded;
        break;
    }
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftWideMemo:
        return text;
    default:
        try {
            value = ConvertFieldValue(column.Type, column.Size, text);
        } catch (const EDatabaseError&) {
        }
        if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble()))
            value = QVariant();
        break;
    }
    if (!value.isValid())
        Damaged(xml, QStringLiteral("'%1' is no value of field '%2'").arg(text.left(40), column.Name));
    return value;
}

class TXmlPacketReader {
public:
    explicit TXmlPacketReader(const QByteArray& data) : FData(data), FBudget(data.size()) { }

    TDataPacket Read()
    {
        if (!NextElement() || FXml.name() != QLatin1String("DATAPACKET"))
            Damaged(FXml, QStringLiteral("not a data packet"));
        std::vector<TXmlColumn> columns;
        std::vector<quint32> log;
        TPacketRows rows;
        while (NextChild()) {
            if (FXml.name() == QLatin1String("METADATA"))
                ReadMetadata(columns, log, 0);
            else if (FXml.name() == QLatin1String("ROWDATA"))
                ReadRows(columns, rows);
            else
                Skip();
        }
        TDataPacket packet;
        for (const TXmlColumn& column : columns) {
            if (column.Type == ftUnknown)
                continue;
            try {
                packet.Fields.Add(column.Name, column.Type, column.Size, column.Required);
            } catch (const EDatabaseError& error) {
                Damaged(FXml, error.Message());
            }
        }
        packet.Records = MergePacketChanges(std::move(rows), log);
        // Rows read before a later METADATA lack its fields: those are Null.
        for (std::vector<QVariant>& record : packet.Records)
            record.resize(static_cast<size_t>(packet.Fields.Count()));
        return packet;
    }

private:
    // The data is given to the parser a piece at a time, so that text that is
    // no packet is refused before all of it is decoded.
    QXmlStreamReader::TokenType Advance()
    {
        QXmlStreamReader::TokenType token = FXml.readNext();
        while (FXml.error() == QXmlStreamReader::PrematureEndOfDocumentError && FFed < FData.size()) {
            const qsizetype piece = std::min<qsizetype>(FData.size() - FFed, 65536);
            FXml.addData(FData.mid(FFed, piece));
            FFed += piece;
            token = FXml.readNext();
        }
        if (FXml.hasError())
            Damaged(FXml, FXml.errorString());
        return token;
    }
    bool NextElement()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = Advance();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndDocument)
                return false;
        }
    }
    // The next child element of the current one; false at its end.
    bool NextChild()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = Advance();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::EndDocument)
                return false;
        }
    }
    // Reads to the end of the current element.
    void Skip()
    {
        for (int depth = 1; depth > 0;) {
            const QXmlStreamReader::TokenType token = Advance();
            if (token == QXmlStreamReader::StartElement)
                ++depth;
            else if (token == QXmlStreamReader::EndElement)
                --depth;
            else if (token == QXmlStreamReader::EndDocument)
                return;
        }
    }

    void ReadMetadata(std::vector<TXmlColumn>& columns, std::vector<quint32>& log, int depth)
    {
        while (NextChild()) {
            if (FXml.name() == QLatin1String("FIELDS")) {
                while (NextChild()) {
                    if (FXml.name() == QLatin1String("FIELD"))
                        columns.push_back(ReadField(depth));
                    else
                        Skip();
                }
            } else if (FXml.name() == QLatin1String("PARAMS")) {
                const QString changes = FXml.attributes().value(QLatin1String(packet::ChangeLogProperty)).toString();
                for (const QString& number : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    bool ok = false;
                    log.push_back(number.toUInt(&ok));
                    if (!ok)
                        Damaged(FXml, QStringLiteral("change log number '%1'").arg(number.left(20)));
                }
                Skip();
            } else {
                Skip();
            }
        }
    }

    TXmlColumn ReadField(int depth)
    {
        const QXmlStreamAttributes attributes = FXml.attributes();
        TXmlColumn column;
        column.Name = attributes.value(QLatin1String("attrname")).toString();
        column.Required = IsTrue(attributes.value(QLatin1String("required")));
        const QString type = attributes.value(QLatin1String("fieldtype")).toString();
        if (type == QLatin1String("nested")) {
            if (depth >= maxNesting)
                Damaged(FXml, QStringLiteral("datasets nested more than %1 deep").arg(maxNesting));
            std::vector<TXmlColumn> children;
            std::vector<quint32> ignored;
            ReadMetadata(children, ignored, depth + 1); // reads to the end of the field
            return column;
        }
        bool ok = true;
        const QString widthText = attributes.value(QLatin1String("WIDTH")).toString();
        const int width = widthText.isEmpty() ? 0 : widthText.toInt(&ok);
        column.Type = XmlFieldType(type, attributes.value(QLatin1String("SUBTYPE")).toString(), width, column.Size);
        if (column.Type == ftUnknown || !ok || width < 0)
            Damaged(FXml, QStringLiteral("field '%1' has type '%2', which is not supported").arg(column.Name, type));
        Skip();
        return column;
    }

    // The rows of ROWDATA, each with a value or Null for every field kept.
    void ReadRows(const std::vector<TXmlColumn>& columns, TPacketRows& rows)
    {
        // Place of every kept field among the kept ones, and its column by name.
        std::vector<int> kept(columns.size(), -1);
        QHash<QString, size_t> byName;
        int keptCount = 0;
        for (size_t f = 0; f < columns.size(); ++f) {
            if (columns[f].Type == ftUnknown)
                continue;
            kept[f] = keptCount++;
            byName.insert(columns[f].Name, f);
        }
        std::vector<bool> given(columns.size());
        while (NextChild()) {
            if (FXml.name() != QLatin1String("ROW")) {
                Skip();
                continue;
            }
            FBudget.TakeRecords(1, keptCount);
            const QXmlStreamAttributes attributes = FXml.attributes();
            bool ok = true;
            const QStringView state = attributes.value(QLatin1String("RowState"));
            const quint8 status = state.isEmpty() ? 0 : static_cast<quint8>(state.toUInt(&ok));
            if (!ok)
                Damaged(FXml, QStringLiteral("row state '%1'").arg(state.left(20)));
            std::vector<QVariant>& values = rows.Values.emplace_back(static_cast<size_t>(keptCount));
            rows.Status.push_back(status);
            std::fill(given.begin(), given.end(), false);
            // Attributes come in field order as a rule: the next field is tried first.
            size_t next = 0;
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QStringView name = attribute.qualifiedName();
                size_t f = next;
                if (f >= columns.size() || kept[f] < 0 || columns[f].Name != name) {
                    const auto found = byName.constFind(QString::fromRawData(name.data(), name.size()));
                    if (found == byName.constEnd())
                        continue;
                    f = *found;
                }
                next = f + 1;
                given[f] = true;
                values[static_cast<size_t>(kept[f])] = Value(columns[f], attribute.value());
            }
            if (status & packet::StatusModified)
                for (size_t f = 0; f < columns.size(); ++f)
                    if (kept[f] >= 0 && !given[f]) {
                        FBudget.Take(sizeof(TPacketRows::TUnchanged));
                        rows.Unchanged.push_back({rows.Values.size() - 1, kept[f]});
                    }
            Skip(); // nested rows are read and left out
        }
    }

    QVariant Value(const TXmlColumn& column, QStringView text)
    {
        if (IsTextFieldType(column.Type)) {
            FBudget.Take(TLoadBudget::TextCost(text.size()));
            return VariantOf(text.toString());
        }
        if (column.Type == ftBlob || column.Type == ftBytes)
            FBudget.Take(TLoadBudget::BytesCost(text.size()));
        QVariant value = PlainValue(column, text);
        return value.isValid() ? value : XmlValue(FXml, column, text.toString());
    }

    const QByteArray& FData;
    qsizetype FFed = 0;
    QXmlStreamReader FXml;
    TLoadBudget FBudget;
};

} // namespace

bool IsXmlDataPacket(const QByteArray& start)
{
    qsizetype i = start.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < start.size() && (start[i] == ' ' || start[i] == '\t' || start[i] == '\r' || start[i] == '\n'))
        ++i;
    return i < start.size() && start[i] == '<';
}

TDataPacket ReadXmlDataPacket(const QByteArray& data) { return TXmlPacketReader(data).Read(); }

} // namespace vitralo

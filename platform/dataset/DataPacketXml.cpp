#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataPacketChanges.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FieldValue.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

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
    explicit TXmlPacketReader(const QByteArray& data) : FData(data) { }

    TDataPacket Read()
    {
        if (!NextElement() || FXml.name() != QLatin1String("DATAPACKET"))
            Damaged(FXml, QStringLiteral("not a data packet"));
        std::vector<TXmlColumn> columns;
        std::vector<quint32> log;
        std::vector<TPacketRow> rows;
        while (NextChild()) {
            if (FXml.name() == QLatin1String("METADATA"))
                ReadMetadata(columns, log, 0);
            else if (FXml.name() == QLatin1String("ROWDATA"))
                rows = ReadRows(columns);
            else
                Skip();
        }
        TDataPacket packet;
        std::vector<size_t> kept;
        for (size_t f = 0; f < columns.size(); ++f) {
            if (columns[f].Type == ftUnknown)
                continue;
            try {
                packet.Fields.Add(columns[f].Name, columns[f].Type, columns[f].Size, columns[f].Required);
            } catch (const EDatabaseError& error) {
                Damaged(FXml, error.Message());
            }
            kept.push_back(f);
        }
        for (std::vector<QVariant>& values : MergePacketChanges(std::move(rows), log)) {
            std::vector<QVariant> record;
            for (size_t f : kept)
                record.push_back(std::move(values[f]));
            packet.Records.push_back(std::move(record));
        }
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

    std::vector<TPacketRow> ReadRows(const std::vector<TXmlColumn>& columns)
    {
        std::vector<TPacketRow> rows;
        while (NextChild()) {
            if (FXml.name() != QLatin1String("ROW")) {
                Skip();
                continue;
            }
            const QXmlStreamAttributes attributes = FXml.attributes();
            TPacketRow row;
            bool ok = true;
            const QStringView state = attributes.value(QLatin1String("RowState"));
            row.Status = state.isEmpty() ? 0 : static_cast<quint8>(state.toUInt(&ok));
            if (!ok)
                Damaged(FXml, QStringLiteral("row state '%1'").arg(state.left(20)));
            const bool change = (row.Status & packet::StatusModified) != 0;
            row.Values.resize(columns.size());
            row.Unchanged.resize(columns.size());
            for (size_t f = 0; f < columns.size(); ++f) {
                if (columns[f].Type == ftUnknown)
                    continue;
                if (!attributes.hasAttribute(columns[f].Name))
                    row.Unchanged[f] = change; // otherwise Null
                else
                    row.Values[f] = XmlValue(FXml, columns[f], attributes.value(columns[f].Name).toString());
            }
            Skip(); // nested rows are read and left out
            rows.push_back(std::move(row));
        }
        return rows;
    }

    const QByteArray& FData;
    qsizetype FFed = 0;
    QXmlStreamReader FXml;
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

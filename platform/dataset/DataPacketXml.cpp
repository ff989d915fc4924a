/*
 * Turns a client-dataset packet in XML into a TDataPacket by pulling tokens from QXmlStreamReader.
 * METADATA gives the columns and the change log, ROWDATA gives rows laid out by those columns, and
 * Read joins the two at the end. Tokens are taken through Advance, which feeds the parser and
 * applies the limits on depth and attributes. The element readers share one parser position, so a
 * reader handed an open element has to consume it to its end before its caller looks for the next
 * child. Refusals reach the caller as EDatabaseError.
 */
#include "platform/dataset/DataPacketXml.h"

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/XmlPacketValues.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace vitralo {

namespace {

[[noreturn]] void Damaged(const QXmlStreamReader& xml, const QString& what)
{
    throw EDatabaseError(
        QStringLiteral("Client-dataset data is damaged: %1 (at line %2)").arg(what).arg(xml.lineNumber()));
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
        // ROWDATA is laid out by the columns collected so far, so METADATA has to stand before it.
        while (NextChild()) {
            if (FXml.name() == QLatin1String("METADATA"))
                ReadMetadata(columns, log, 0);
            else if (FXml.name() == QLatin1String("ROWDATA"))
                ReadRows(columns, rows);
            else
                Skip();
        }
        TDataPacket packet;
        try {
            packet.Fields = XmlFieldDefs(columns);
        } catch (const EDatabaseError& error) {
            Damaged(FXml, error.Message());
        }
        packet.Records = XmlRecords(std::move(rows), log, packet.Fields.Count());
        return packet;
    }

private:
    // The data is given to the parser a piece at a time, so that text that is
    // no packet is refused before all of it is decoded.
    QXmlStreamReader::TokenType Advance()
    {
        // With no input left readNext reports a premature end, which QXmlStreamReader lets one
        // mend by adding data and reading again. A token cut by the end of a piece is completed
        // the same way. Data two and a half pieces long is fed in three rounds, the last with the
        // half.
        QXmlStreamReader::TokenType token = FXml.readNext();
        while (FXml.error() == QXmlStreamReader::PrematureEndOfDocumentError && FFed < FData.size()) {
            const qsizetype piece = std::min<qsizetype>(FData.size() - FFed, xmlDecodedPiece);
            FXml.addData(FData.mid(FFed, piece));
            FFed += piece;
            token = FXml.readNext();
        }
        // Once the whole input is fed, a premature end is a real error and is refused here; empty
        // input ends here too.
        if (FXml.hasError())
            Damaged(FXml, FXml.errorString());
        // Each open element holds memory of the parser's: their depth is bounded.
        if (token == QXmlStreamReader::StartElement && ++FDepth > maxXmlElementDepth)
            Damaged(FXml, QStringLiteral("elements nested more than %1 deep").arg(maxXmlElementDepth));
        if (token == QXmlStreamReader::StartElement && FXml.attributes().size() > maxXmlAttributes)
            throw EDatabaseError(XmlTooManyAttributes(FXml.lineNumber()));
        // The root counts as depth 1. The parser refuses mismatched tags, so the count is back at
        // 0 after the root's end.
        if (token == QXmlStreamReader::EndElement)
            --FDepth;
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
        // Relies on the child returned last having been read to its end. Were it left open, its
        // own end tag would be taken for the parent's and the siblings after it would be missed.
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
        // Starts at 1 for the element already open: with one empty child inside, the count runs 1,
        // 2, 1, 0. Once NextChild has returned false the end tag is consumed, and a call here
        // would run on into what follows.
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

    // Serves both METADATA and a nested field, whose content is read alike. The depth counts the
    // nested fields around it, 0 for the packet itself, and bounds the recursion through
    // ReadField.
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
                // Taken before Skip, since reading on replaces the parser's current attributes.
                const QString changes = FXml.attributes().value(QLatin1String(packet::ChangeLogProperty)).toString();
                QString bad;
                if (!AppendXmlChangeLog(changes, log, bad))
                    Damaged(FXml, QStringLiteral("change log number '%1'").arg(bad.left(20)));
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
        column.Required = IsXmlTrue(attributes.value(QLatin1String("required")));
        const QString type = attributes.value(QLatin1String("fieldtype")).toString();
        if (type == QLatin1String("nested")) {
            if (depth >= maxXmlNesting)
                Damaged(FXml, QStringLiteral("datasets nested more than %1 deep").arg(maxXmlNesting));
            // The inner columns and change log are parsed to get past them and then dropped. The
            // column itself is returned with no type set.
            std::vector<TXmlColumn> children;
            std::vector<quint32> ignored;
            ReadMetadata(children, ignored, depth + 1); // reads to the end of the field
            return column;
        }
        if (!SetXmlColumnType(column, type, attributes.value(QLatin1String("SUBTYPE")).toString(),
                attributes.value(QLatin1String("WIDTH")).toString()))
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
            // Columns A, B, C with B of unknown type give places 0, -1, 1 and a count of 2, so a
            // row holds two values.
            kept[f] = keptCount++;
            byName.insert(columns[f].Name, f);
        }
        std::vector<bool> given(columns.size());
        while (NextChild()) {
            if (FXml.name() != QLatin1String("ROW")) {
                Skip();
                continue;
            }
            // Charged before the row is allocated, so a load over budget stops without the memory
            // being taken first.
            FBudget.TakeRecords(1, keptCount);
            const QXmlStreamAttributes attributes = FXml.attributes();
            const QStringView state = attributes.value(QLatin1String("RowState"));
            quint8 status = 0;
            if (!XmlRowStatus(state, status))
                Damaged(FXml, QStringLiteral("row state '%1'").arg(state.left(20)));
            std::vector<QVariant>& values = rows.Values.emplace_back(static_cast<size_t>(keptCount));
            rows.Status.push_back(status);
            std::fill(given.begin(), given.end(), false);
            // Attributes come in field order as a rule: the next field is tried first.
            size_t next = 0;
            // With columns A, B, C and attributes A and C, A matches at 0, B is then expected, and
            // C is found by name at 2. An attribute that is no kept field, such as RowState, is
            // passed over and leaves the expected place as it was.
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QStringView name = attribute.qualifiedName();
                size_t f = next;
                if (f >= columns.size() || kept[f] < 0 || columns[f].Name != name) {
                    // Wraps the name without copying it; the string is used for this lookup alone,
                    // while the attribute is alive.
                    const auto found = byName.constFind(QString::fromRawData(name.data(), name.size()));
                    if (found == byName.constEnd())
                        continue;
                    f = *found;
                }
                next = f + 1;
                given[f] = true;
                values[static_cast<size_t>(kept[f])] = Value(columns[f], attribute.value());
            }
            // In a modified row a missing attribute means "not changed" and must stay distinct
            // from Null. If row 4 of A, B, C gives only B, the pairs (4, 0) and (4, 2) are noted.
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
        QVariant value = XmlFieldValue(column, text, FBudget);
        if (!value.isValid())
            Damaged(FXml, QStringLiteral("'%1' is no value of field '%2'").arg(text.left(40), column.Name));
        return value;
    }

    // Held by reference: the bytes must outlive the reader.
    const QByteArray& FData;
    qsizetype FFed = 0;
    QXmlStreamReader FXml;
    int FDepth = 0; // elements open
    TLoadBudget FBudget;
};

} // namespace

bool IsXmlDataPacket(const QByteArray& start)
{
    // Steps over a UTF-8 byte order mark and blanks and looks at one byte. A mark, a line feed and
    // '<' stop at index 4 and give true; a start of blanks alone gives false.
    qsizetype i = start.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < start.size() && (start[i] == ' ' || start[i] == '\t' || start[i] == '\r' || start[i] == '\n'))
        ++i;
    return i < start.size() && start[i] == '<';
}

TDataPacket ReadGeneralXmlDataPacket(const QByteArray& data) { return TXmlPacketReader(data).Read(); }

} // namespace vitralo

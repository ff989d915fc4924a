#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataPacketXml.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/XmlPacketValues.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vitralo {

namespace {

// Thrown where the plain reader stops: the general reader takes the data.
struct TNotPlain { };

[[noreturn]] void NotPlain() { throw TNotPlain {}; }

// Classes of the ASCII bytes in names and between them.
enum : quint8 { blankByte = 1, nameStartByte = 2, nameByte = 4 };
constexpr std::array<quint8, 256> byteClass = [] {
    std::array<quint8, 256> classes {};
    for (const char c : {' ', '\t', '\n', '\r'})
        classes[size_t(c)] = blankByte;
    for (int c = 0; c < 128; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (letter)
            classes[size_t(c)] = nameStartByte | nameByte;
        else if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            classes[size_t(c)] = nameByte;
    }
    return classes;
}();

bool Is(char c, quint8 byteKind) { return (byteClass[static_cast<unsigned char>(c)] & byteKind) != 0; }
bool IsBlank(char c) { return Is(c, blankByte); }

// Bytes of an attribute value that need more than copying: the quotes, a
// reference, '<', blanks the value turns into spaces, control bytes, the
// bytes of characters beyond ASCII.
constexpr std::array<bool, 256> specialInValue = [] {
    std::array<bool, 256> special {};
    for (int c = 0; c < 0x20; ++c)
        special[size_t(c)] = true;
    for (int c = 0x80; c < 0x100; ++c)
        special[size_t(c)] = true;
    for (const char c : {'"', '\'', '&', '<'})
        special[size_t(c)] = true;
    return special;
}();

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
        (c >= 0x10000 && c <= 0x10FFFF);
}

// The end of the UTF-8 character at `p` (its first byte 0x80 or more), or
// null when it is not one, or not one this reader takes.
const char* Utf8CharEnd(const char* p, const char* end)
{
    const auto byte = [&](qsizetype i) { return p + i < end ? static_cast<unsigned char>(p[i]) : 0u; };
    const auto follows = [&](qsizetype i) { return (byte(i) & 0xC0) == 0x80; };
    const unsigned lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(1) ? p + 2 : nullptr;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned second = byte(1);
        const bool ok = follows(1) && follows(2) && (lead != 0xE0 || second >= 0xA0) && (lead != 0xED || second < 0xA0);
        // U+FFFE and U+FFFF are no XML characters; a byte-order mark inside
        // the document is taken or refused by the platform's decoder in ways
        // of its own.
        const bool excluded =
            (lead == 0xEF && second == 0xBF && byte(2) >= 0xBE) || (lead == 0xEF && second == 0xBB && byte(2) == 0xBF);
        return ok && !excluded ? p + 3 : nullptr;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned second = byte(1);
        const bool ok = follows(1) && follows(2) && follows(3) && (lead != 0xF0 || second >= 0x90) &&
            (lead != 0xF4 || second < 0x90);
        return ok ? p + 4 : nullptr;
    }
    return nullptr;
}

// The character of the reference after a '&' at `p`, `p` moved past its ';';
// nothing for a reference that is not one of the five entities or a valid
// decimal or lower-case hexadecimal character reference, or is one to a
// byte-order mark (which decoding UTF-8 would drop at the start of a text).
std::optional<char32_t> Reference(const char*& p, const char* end)
{
    const std::string_view rest(p, size_t(std::min<qsizetype>(end - p, 8)));
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& [name, character] : entities)
        if (rest.substr(0, name.size()) == name) {
            p += name.size();
            return char32_t(character);
        }
    if (rest.empty() || rest[0] != '#')
        return {};
    const bool hex = rest.size() > 1 && rest[1] == 'x';
    const char* q = p + (hex ? 2 : 1);
    char32_t code = 0;
    const char* digits = q;
    for (; q < end && *q != ';'; ++q) {
        int digit = -1;
        if (*q >= '0' && *q <= '9')
            digit = *q - '0';
        else if (hex && *q >= 'a' && *q <= 'f')
            digit = *q - 'a' + 10;
        else if (hex && *q >= 'A' && *q <= 'F')
            digit = *q - 'A' + 10;
        if (digit < 0)
            return {};
        code = code * (hex ? 16 : 10) + char32_t(digit);
        if (code > 0x10FFFF)
            return {};
    }
    if (q == end || q == digits || !IsXmlChar(code) || code == 0xFEFF)
        return {};
    p = q + 1;
    return code;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

struct TAttribute {
    std::string_view Name;
    std::string_view Raw; // between the quotes, as written
    bool Plain = true; // no reference and no blank but spaces: the bytes are the value
    bool Ascii = true;
};

// The value of an attribute: references replaced, blanks turned into spaces
// (a CR LF pair into one).
QString AttributeText(const TAttribute& attribute)
{
    const std::string_view raw = attribute.Raw;
    if (attribute.Plain)
        return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    std::string text;
    text.reserve(raw.size());
    for (const char* p = raw.data(); p < raw.data() + raw.size();) {
        if (*p == '&') {
            ++p;
            AppendUtf8(text, *Reference(p, raw.data() + raw.size())); // checked when the tag was read
            continue;
        }
        if (*p == '\r' && p + 1 < raw.data() + raw.size() && p[1] == '\n')
            ++p;
        text += IsBlank(*p) ? ' ' : *p;
        ++p;
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Reads the elements of a document in the subset, one start tag at a time;
// stops (NotPlain) at anything else.
class TPlainXmlScanner {
public:
    explicit TPlainXmlScanner(const QByteArray& data)
        : FBegin(data.constData()), FAt(data.constData()), FEnd(data.constData() + data.size())
    {
    }

    // The root element, after the byte-order mark, declaration and blanks.
    void FirstElement()
    {
        if (Ahead("\xEF\xBB\xBF"))
            FAt += 3;
        if (Ahead("<?xml") && FAt + 5 < FEnd && IsBlank(FAt[5]))
            Declaration();
        SkipBlanks();
        if (!Ahead("<"))
            NotPlain();
        ++FAt;
        StartTag();
    }

    // The next child element of the current one; false at its end.
    bool NextChild()
    {
        if (FEmptyOpen) {
            FEmptyOpen = false;
            FOpen.pop_back();
            return false;
        }
        SkipBlanks();
        if (!Ahead("<") || FAt + 1 >= FEnd)
            NotPlain();
        ++FAt;
        if (*FAt != '/') {
            StartTag();
            return true;
        }
        ++FAt;
        if (Name() != FOpen.back())
            NotPlain();
        SkipBlanks();
        Expect('>');
        FOpen.pop_back();
        return false;
    }

    // What follows the root element is not read, but the general reader
    // decodes the pieces of the data it was given, and refuses them when they
    // are not UTF-8: the bytes up to the end of the piece after the one that
    // holds the root's end are taken only when they are.
    void CheckDecodedRest() const
    {
        const qsizetype pieceEnd = ((FAt - FBegin) / xmlDecodedPiece + 2) * xmlDecodedPiece;
        const char* stop = FBegin + std::min<qsizetype>(pieceEnd, FEnd - FBegin);
        for (const char* p = FAt; p < stop;)
            if (static_cast<unsigned char>(*p) < 0x80)
                ++p;
            else if (!(p = Utf8CharEnd(p, FEnd)))
                NotPlain();
    }

    // Reads to the end of the current element.
    void Skip()
    {
        for (size_t depth = FOpen.size(); FOpen.size() >= depth;)
            NextChild();
    }

    std::string_view ElementName() const { return FOpen.back(); }
    const std::vector<TAttribute>& Attributes() const { return FAttributes; }
    // The RowState attribute of the current element, if it has one.
    const TAttribute* RowState() const { return FRowState < 0 ? nullptr : &FAttributes[size_t(FRowState)]; }
    const TAttribute* Find(std::string_view name) const
    {
        for (const TAttribute& attribute : FAttributes)
            if (attribute.Name == name)
                return &attribute;
        return nullptr;
    }
    // The value of the named attribute; null when there is none.
    QString Text(std::string_view name) const
    {
        const TAttribute* attribute = Find(name);
        return attribute ? AttributeText(*attribute) : QString();
    }

private:
    bool Ahead(std::string_view text) const
    {
        return FEnd - FAt >= qsizetype(text.size()) && std::string_view(FAt, text.size()) == text;
    }
    void Expect(char c)
    {
        if (FAt >= FEnd || *FAt != c)
            NotPlain();
        ++FAt;
    }
    bool SkipBlanks()
    {
        const char* start = FAt;
        while (FAt < FEnd && IsBlank(*FAt))
            ++FAt;
        return FAt > start;
    }
    std::string_view Name()
    {
        const char* start = FAt;
        if (FAt >= FEnd || !Is(*FAt, nameStartByte))
            NotPlain();
        while (++FAt < FEnd && Is(*FAt, nameByte)) { }
        if (FAt < FEnd && (*FAt == ':' || static_cast<unsigned char>(*FAt) >= 0x80))
            NotPlain(); // a prefix, or a name beyond ASCII
        return {start, size_t(FAt - start)};
    }

    // version="1.0", then an encoding that can only be UTF-8, then standalone.
    void Declaration()
    {
        FAt += 5;
        const auto pseudoAttribute = [&](std::string_view name, bool required) -> std::string_view {
            const char* start = FAt;
            if (!SkipBlanks() || !Ahead(name)) {
                if (required)
                    NotPlain();
                FAt = start;
                return {};
            }
            FAt += name.size();
            SkipBlanks();
            Expect('=');
            SkipBlanks();
            if (FAt >= FEnd || (*FAt != '"' && *FAt != '\''))
                NotPlain();
            const char quote = *FAt++;
            const char* value = FAt;
            while (FAt < FEnd && *FAt != quote && Is(*FAt, nameByte))
                ++FAt;
            const std::string_view text(value, size_t(FAt - value));
            Expect(quote);
            return text;
        };
        if (pseudoAttribute("version", true) != "1.0")
            NotPlain();
        const std::string_view encoding = pseudoAttribute("encoding", false);
        if (encoding.data() &&
            QLatin1String(encoding.data(), qsizetype(encoding.size()))
                    .compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
            NotPlain();
        const std::string_view standalone = pseudoAttribute("standalone", false);
        if (standalone.data() && standalone != "yes" && standalone != "no")
            NotPlain();
        SkipBlanks();
        Expect('?');
        Expect('>');
    }

    // The tag after its '<': the name, the attributes, '>' or "/>".
    void StartTag()
    {
        if (FOpen.size() >= size_t(maxXmlElementDepth))
            NotPlain(); // the general reader refuses it
        FOpen.push_back(Name());
        FAttributes.clear();
        FRowState = -1;
        quint64 hashes = 0; // one bit per hash of the names so far: a repeated name
        for (;;) {
            const bool blank = SkipBlanks();
            if (FAt >= FEnd)
                NotPlain();
            if (*FAt == '>') {
                ++FAt;
                return;
            }
            if (*FAt == '/') {
                ++FAt;
                Expect('>');
                FEmptyOpen = true;
                return;
            }
            if (!blank)
                NotPlain();
            // Refused here: the general reader would take the square of their
            // count to find a repeated name, and memory for each.
            if (qsizetype(FAttributes.size()) >= maxXmlAttributes)
                throw EDatabaseError(XmlTooManyAttributes(1 + std::count(FBegin, FAt, '\n')));
            TAttribute& attribute = FAttributes.emplace_back();
            attribute.Name = Name();
            if (attribute.Name == "xmlns")
                NotPlain();
            const std::string_view name = attribute.Name;
            if (FAttributes.size() <= manyAttributes) {
                const quint64 bit = quint64(1) << ((name.size() * 7 + size_t(name.front()) + size_t(name.back())) & 63);
                if ((hashes & bit) != 0)
                    for (size_t i = 0; i + 1 < FAttributes.size(); ++i)
                        if (FAttributes[i].Name == name)
                            NotPlain();
                hashes |= bit;
            } else {
                // Comparing with every name before would take the square of their count.
                if (FAttributes.size() == manyAttributes + 1) {
                    FNames.clear();
                    for (size_t i = 0; i < manyAttributes; ++i)
                        FNames.insert(FAttributes[i].Name);
                }
                if (!FNames.insert(name).second)
                    NotPlain();
            }
            if (name == "RowState")
                FRowState = int(FAttributes.size()) - 1;
            SkipBlanks();
            Expect('=');
            SkipBlanks();
            Value(attribute);
        }
    }

    void Value(TAttribute& attribute)
    {
        if (FAt >= FEnd || (*FAt != '"' && *FAt != '\''))
            NotPlain();
        const char quote = *FAt++;
        const char* start = FAt;
        for (;;) {
            while (FAt < FEnd && !specialInValue[static_cast<unsigned char>(*FAt)])
                ++FAt;
            if (FAt >= FEnd)
                NotPlain();
            const char c = *FAt;
            if (c == quote)
                break;
            if (c == '"' || c == '\'') {
                ++FAt;
            } else if (c == '&') {
                ++FAt;
                if (!Reference(FAt, FEnd))
                    NotPlain();
                attribute.Plain = false;
            } else if (c == '\t' || c == '\n' || c == '\r') {
                ++FAt;
                attribute.Plain = false;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                FAt = Utf8CharEnd(FAt, FEnd);
                if (!FAt)
                    NotPlain();
                attribute.Ascii = false;
            } else {
                NotPlain(); // '<' or a control character
            }
        }
        attribute.Raw = std::string_view(start, size_t(FAt - start));
        ++FAt;
    }

    const char* FBegin;
    const char* FAt;
    const char* FEnd;
    std::vector<std::string_view> FOpen; // names of the elements open, the current one last
    bool FEmptyOpen = false; // the current element was "<.../>": its end comes next
    std::vector<TAttribute> FAttributes; // of the current element
    int FRowState = -1; // the place of its RowState attribute
    static constexpr size_t manyAttributes = 64;
    std::unordered_set<std::string_view> FNames; // of an element of more attributes than that
};

class TPlainXmlPacketReader {
public:
    explicit TPlainXmlPacketReader(const QByteArray& data) : FScan(data), FBudget(data.size()) { }

    TDataPacket Read()
    {
        FScan.FirstElement();
        if (FScan.ElementName() != "DATAPACKET")
            NotPlain();
        std::vector<TXmlColumn> columns;
        std::vector<quint32> log;
        TPacketRows rows;
        while (FScan.NextChild()) {
            if (FScan.ElementName() == "METADATA")
                ReadMetadata(columns, log, 0);
            else if (FScan.ElementName() == "ROWDATA")
                ReadRows(columns, rows);
            else
                FScan.Skip();
        }
        FScan.CheckDecodedRest();
        TDataPacket packet;
        try {
            packet.Fields = XmlFieldDefs(columns);
        } catch (const EDatabaseError&) {
            NotPlain(); // the general reader tells the line
        }
        packet.Records = XmlRecords(std::move(rows), log, packet.Fields.Count());
        return packet;
    }

private:
    void ReadMetadata(std::vector<TXmlColumn>& columns, std::vector<quint32>& log, int depth)
    {
        while (FScan.NextChild()) {
            if (FScan.ElementName() == "FIELDS") {
                while (FScan.NextChild()) {
                    if (FScan.ElementName() == "FIELD")
                        columns.push_back(ReadField(depth));
                    else
                        FScan.Skip();
                }
            } else if (FScan.ElementName() == "PARAMS") {
                QString bad;
                if (!AppendXmlChangeLog(FScan.Text(packet::ChangeLogProperty), log, bad))
                    NotPlain();
                FScan.Skip();
            } else {
                FScan.Skip();
            }
        }
    }

    TXmlColumn ReadField(int depth)
    {
        TXmlColumn column;
        column.Name = FScan.Text("attrname");
        column.Required = IsXmlTrue(FScan.Text("required"));
        const QString type = FScan.Text("fieldtype");
        if (type == QLatin1String("nested")) {
            if (depth >= maxXmlNesting)
                NotPlain();
            std::vector<TXmlColumn> children;
            std::vector<quint32> ignored;
            ReadMetadata(children, ignored, depth + 1); // reads to the end of the field
            return column;
        }
        if (!SetXmlColumnType(column, type, FScan.Text("SUBTYPE"), FScan.Text("WIDTH")))
            NotPlain();
        FScan.Skip();
        return column;
    }

    // The rows of ROWDATA, each with a value or Null for every field kept.
    void ReadRows(const std::vector<TXmlColumn>& columns, TPacketRows& rows)
    {
        // Place of every kept field among the kept ones, its name as the
        // bytes of a row's attribute, and its column by that name.
        std::vector<int> kept(columns.size(), -1);
        std::vector<QByteArray> names(columns.size());
        std::unordered_map<std::string_view, size_t> byName;
        int keptCount = 0;
        for (size_t f = 0; f < columns.size(); ++f) {
            if (columns[f].Type == ftUnknown)
                continue;
            kept[f] = keptCount++;
            names[f] = columns[f].Name.toUtf8();
            // Two fields of one name make the data damaged; which of them a
            // value goes to is the general reader's to say.
            if (!byName.emplace(std::string_view(names[f].constData(), size_t(names[f].size())), f).second)
                NotPlain();
        }
        const auto nameOf = [&](size_t f) { return std::string_view(names[f].constData(), size_t(names[f].size())); };
        std::vector<bool> given(columns.size());
        while (FScan.NextChild()) {
            if (FScan.ElementName() != "ROW") {
                FScan.Skip();
                continue;
            }
            FBudget.TakeRecords(1, keptCount);
            const quint8 status = RowStatus();
            std::vector<QVariant>& values = rows.Values.emplace_back(static_cast<size_t>(keptCount));
            rows.Status.push_back(status);
            std::fill(given.begin(), given.end(), false);
            // Attributes come in field order as a rule: the next field is tried first.
            size_t next = 0;
            for (const TAttribute& attribute : FScan.Attributes()) {
                // Fields left Null are left out: the next few are tried before the names.
                size_t f = next;
                while (f < columns.size() && f < next + 4 && (kept[f] < 0 || nameOf(f) != attribute.Name))
                    ++f;
                if (f >= columns.size() || f >= next + 4) {
                    const auto found = byName.find(attribute.Name);
                    if (found == byName.end())
                        continue;
                    f = found->second;
                }
                next = f + 1;
                given[f] = true;
                QVariant value = Value(columns[f], attribute);
                values[static_cast<size_t>(kept[f])].swap(value); // an assignment would destroy two Nulls
            }
            if (status & packet::StatusModified)
                for (size_t f = 0; f < columns.size(); ++f)
                    if (kept[f] >= 0 && !given[f]) {
                        FBudget.Take(sizeof(TPacketRows::TUnchanged));
                        rows.Unchanged.push_back({rows.Values.size() - 1, kept[f]});
                    }
            FScan.Skip(); // nested rows are read and left out
        }
    }

    quint8 RowStatus() const
    {
        const TAttribute* state = FScan.RowState();
        if (!state)
            return 0;
        const std::string_view raw = state->Raw;
        if (state->Plain && raw.size() == 1 && raw[0] >= '0' && raw[0] <= '9')
            return quint8(raw[0] - '0');
        quint8 status = 0;
        if (!XmlRowStatus(AttributeText(*state), status))
            NotPlain();
        return status;
    }

    QVariant Value(const TXmlColumn& column, const TAttribute& attribute)
    {
        QVariant value = attribute.Plain && attribute.Ascii ? XmlFieldValue(column, attribute.Raw, FBudget)
                                                            : DecodedValue(column, attribute);
        if (!value.isValid())
            NotPlain(); // the general reader tells the line
        return value;
    }
    QVariant DecodedValue(const TXmlColumn& column, const TAttribute& attribute)
    {
        QString text = AttributeText(attribute);
        if (IsTextFieldType(column.Type)) {
            FBudget.Take(TLoadBudget::TextCost(text.size()));
            return VariantOf(std::move(text));
        }
        return XmlFieldValue(column, QStringView(text), FBudget);
    }

    TPlainXmlScanner FScan;
    TLoadBudget FBudget;
};

} // namespace

std::optional<TDataPacket> ReadPlainXmlDataPacket(const QByteArray& data)
{
    try {
        return TPlainXmlPacketReader(data).Read();
    } catch (const TNotPlain&) {
        return std::nullopt;
    }
}

TDataPacket ReadXmlDataPacket(const QByteArray& data)
{
    if (std::optional<TDataPacket> packet = ReadPlainXmlDataPacket(data))
        return std::move(*packet);
    return ReadGeneralXmlDataPacket(data);
}

} // namespace vitralo

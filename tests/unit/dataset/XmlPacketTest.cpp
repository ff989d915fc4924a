#include "platform/dataset/ClientDataSetFormat.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataPacketXml.h"
#include "platform/dataset/DataSetError.h"

#include <gtest/gtest.h>

#include <optional>

// The XML form is read by a plain reader of the subset packets are written in,
// which hands everything else to the general reader: whichever reads a
// document, the packet, or the refusal, is the general reader's.

using namespace vitralo;

namespace vitralo::testing {
namespace {

const char* const fields = "<FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
                           "<FIELD attrname=\"Cod\" fieldtype=\"string\" WIDTH=\"10\"/>"
                           "<FIELD attrname=\"Nume\" fieldtype=\"string.uni\" WIDTH=\"80\"/>"
                           "<FIELD attrname=\"Pret\" fieldtype=\"r8\"/>"
                           "<FIELD attrname=\"Mare\" fieldtype=\"i8\"/>"
                           "<FIELD attrname=\"Zi\" fieldtype=\"date\"/>"
                           "<FIELD attrname=\"Ora\" fieldtype=\"time\"/>"
                           "<FIELD attrname=\"Moment\" fieldtype=\"datetime\"/>"
                           "<FIELD attrname=\"Activ\" fieldtype=\"boolean\"/>"
                           "<FIELD attrname=\"Poza\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>";

QByteArray Packet(const QByteArray& rows, const QByteArray& prolog = "<?xml version=\"1.0\" standalone=\"yes\"?>")
{
    return prolog + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
        "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

// ` a0="" a1="" ...`
QByteArray ManyAttributes(int count)
{
    QByteArray attributes;
    for (int a = 0; a < count; ++a)
        attributes += " a" + QByteArray::number(a) + "=\"\"";
    return attributes;
}

// A packet, or the text of its refusal.
struct TOutcome {
    std::optional<TDataPacket> Packet;
    QString Error;
};

template <typename Read> TOutcome Outcome(Read read)
{
    try {
        return {read(), {}};
    } catch (const EDatabaseError& error) {
        return {std::nullopt, error.Message()};
    }
}

void ExpectSamePacket(const TDataPacket& actual, const TDataPacket& expected)
{
    ASSERT_EQ(actual.Fields.Count(), expected.Fields.Count());
    for (int f = 0; f < expected.Fields.Count(); ++f) {
        EXPECT_EQ(actual.Fields[f].Name, expected.Fields[f].Name);
        EXPECT_EQ(actual.Fields[f].DataType, expected.Fields[f].DataType) << f;
        EXPECT_EQ(actual.Fields[f].Size, expected.Fields[f].Size) << f;
        EXPECT_EQ(actual.Fields[f].Required, expected.Fields[f].Required) << f;
    }
    ASSERT_EQ(actual.Records.size(), expected.Records.size());
    for (size_t r = 0; r < expected.Records.size(); ++r) {
        ASSERT_EQ(actual.Records[r].size(), expected.Records[r].size());
        for (size_t f = 0; f < expected.Records[r].size(); ++f) {
            const QVariant& a = actual.Records[r][f];
            const QVariant& e = expected.Records[r][f];
            EXPECT_EQ(a.typeId(), e.typeId()) << "record " << r << " field " << f;
            EXPECT_EQ(a, e) << "record " << r << " field " << f << ": " << a.toString().toStdString() << " / "
                            << e.toString().toStdString();
            if (e.typeId() == QMetaType::QString) {
                EXPECT_EQ(a.toString().isNull(), e.toString().isNull()) << "record " << r << " field " << f;
            }
        }
    }
}

enum class TReader { Plain, General };

struct TCase {
    const char* what;
    QByteArray xml;
    TReader reader; // the one that decides
    QString name = {}; // Nume of the first record, when given
};

std::vector<TCase> Cases()
{
    const QByteArray deep = QByteArray("<X>").repeated(300);
    return {
        // Read by the plain reader.
        {"the five entities", Packet("<ROW ID=\"1\" Nume=\"&lt;&gt;&amp;&quot;&apos;\"/>"), TReader::Plain, "<>&\"'"},
        {"character references", Packet("<ROW Nume=\"&#65;&#x219;&#x1F600;&#10;&#13;&#9;&#0065;\"/>"), TReader::Plain,
            QString::fromUtf8("Aș😀\n\r\tA")},
        {"blanks inside a value become spaces", Packet("<ROW Nume=\"a\tb\nc\r\nd\re\"/>"), TReader::Plain, "a b c d e"},
        {"UTF-8 texts", Packet("<ROW Cod=\"Întâi\" Nume=\"Șeful țării 😀\"/>"), TReader::Plain,
            QString::fromUtf8("Șeful țării 😀")},
        {"single quotes and blanks around =", Packet("<ROW \n ID = '7'\tNume='spus \"da\"' />"), TReader::Plain,
            "spus \"da\""},
        {"every type",
            Packet("<ROW ID=\"-5\" Cod=\"\" Nume=\"\" Pret=\"12.5e3\" Mare=\"9007199254740993\" "
                   "Zi=\"20240229\" Ora=\"13:45:10250\" Moment=\"20231231T23:59:58\" Activ=\"TRUE\" "
                   "Poza=\"AAEC/w==\"/><ROW Activ=\"false\" Moment=\"20240101\"/>"),
            TReader::Plain},
        {"values read the general way: a reference in a number, a sign, a blank",
            Packet("<ROW ID=\"&#49;2\" Pret=\" 1.5\" Mare=\"+5\" Activ=\"True\"/>"), TReader::Plain},
        {"attributes out of order, unknown ones, a row state",
            Packet("<ROW Zi=\"20240101\" X=\"?\" ID=\"1\"/>"
                   "<ROW RowState=\"4\" ID=\"2\"/>"),
            TReader::Plain},
        {"row states beyond a byte or with blanks", Packet("<ROW RowState=\"260\" ID=\"1\"/><ROW RowState=\" 4\"/>"),
            TReader::Plain},
        {"a byte-order mark, no declaration, blanks first", Packet("<ROW ID=\"1\"/>", "\xEF\xBB\xBF \r\n"),
            TReader::Plain},
        {"declaration in single quotes with the encoding",
            Packet("<ROW Cod=\"ă\"/>", "<?xml version='1.0' encoding='utf-8' standalone='no' ?>\n"), TReader::Plain},
        {"elements that are skipped, nested rows",
            Packet("<X a=\"1\"><Y/></X><ROW ID=\"1\"><Det><ROWDet Q=\"1\"/>"
                   "</Det></ROW ><ROW ID=\"2\"></ROW>"),
            TReader::Plain},
        {"what follows the packet", Packet("<ROW ID=\"1\"/>") + "<!-- --> ?\x01", TReader::Plain},
        {"a modified row keeps the fields it leaves out",
            Packet("<ROW ID=\"1\" Cod=\"A\"/><ROW RowState=\"8\" Cod=\"B\"/>")
                .replace("<PARAMS/>", "<PARAMS CHANGE_LOG=\"1 0 1 2 1 8\"/>"),
            TReader::Plain},
        {"a nested dataset field",
            Packet("<ROW ID=\"1\"/>")
                .replace("<FIELDS>",
                    "<FIELDS><FIELD attrname=\"D\" "
                    "fieldtype=\"nested\"><FIELDS><FIELD "
                    "attrname=\"Q\" fieldtype=\"i4\"/>"
                    "</FIELDS><PARAMS/></FIELD>"),
            TReader::Plain},
        // Left to the general reader, which reads them.
        {"a comment", Packet("<!-- rows --><ROW ID=\"1\"/>"), TReader::General},
        {"text between rows", Packet("<ROW ID=\"1\"/>text<![CDATA[<x>]]><ROW ID=\"2\"/>"), TReader::General},
        {"a document type with an entity",
            Packet("<ROW Nume=\"&e;\"/>", "<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY e \"ent\">]>"),
            TReader::General, "ent"},
        {"another encoding", Packet("<ROW Nume=\"\xE9t\xE9\"/>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
            TReader::General, QString::fromUtf8("été")},
        {"a namespace", Packet("<ROW xmlns=\"urn:x\" ID=\"1\"/><p:ROW xmlns:p=\"urn:p\" ID=\"2\"/>"), TReader::General},
        {"names beyond ASCII", Packet("<ROW Lățime=\"1\" ID=\"1\"/>"), TReader::General},
        // Damaged: refused by the general reader, at its line.
        {"an unterminated reference", Packet("<ROW Nume=\"&amp\"/>"), TReader::General},
        {"an undeclared entity", Packet("<ROW Nume=\"&nbsp;\"/>"), TReader::General},
        {"a reference to no character", Packet("<ROW Nume=\"&#0;\"/>"), TReader::General},
        {"a reference to a surrogate", Packet("<ROW Nume=\"&#xD800;\"/>"), TReader::General},
        {"a hexadecimal reference with a capital X", Packet("<ROW Nume=\"&#X41;\"/>"), TReader::General},
        {"invalid UTF-8", Packet("<ROW Nume=\"\xC3\x28\"/>"), TReader::General},
        {"an overlong UTF-8 form", Packet("<ROW Nume=\"\xC0\xAF\"/>"), TReader::General},
        {"U+FFFE", Packet("<ROW Nume=\"\xEF\xBF\xBE\"/>"), TReader::General},
        {"a control character", Packet("<ROW Nume=\"\x01\"/>"), TReader::General},
        {"'<' in a value", Packet("<ROW Nume=\"a<b\"/>"), TReader::General},
        {"an attribute twice", Packet("<ROW ID=\"1\" Cod=\"a\" ID=\"2\"/>"), TReader::General},
        {"attributes without a blank between", Packet("<ROW ID=\"1\"Cod=\"a\"/>"), TReader::General},
        {"an end tag of another element", Packet("<ROW ID=\"1\"></RO>"), TReader::General},
        {"no end", Packet("<ROW ID=\"1\"/>").chopped(20), TReader::General},
        {"a value of another type", Packet("<ROW ID=\"1\"/>\n<ROW ID=\"x\"/>"), TReader::General},
        {"a date that does not exist", Packet("<ROW Zi=\"20230229\"/>"), TReader::General},
        {"a row state that is no number", Packet("<ROW RowState=\"x\"/>"), TReader::General},
        {"a change log that is no number", Packet("").replace("<PARAMS/>", "<PARAMS CHANGE_LOG=\"1 x\"/>"),
            TReader::General},
        {"a field twice", Packet("").replace("<FIELDS>", "<FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/>"),
            TReader::General},
        {"a field type we do not read", Packet("").replace("\"i8\"", "\"i16\""), TReader::General},
        {"a declaration of another version", Packet("", "<?xml version=\"1.1\"?>"), TReader::General},
        {"elements nested 300 deep", Packet(deep), TReader::General},
        {"another root", QByteArray("<?xml version=\"1.0\"?><TABLE/>"), TReader::General},
    };
}

TEST(XmlDataPacket, EitherReaderGivesWhatTheGeneralReaderGives)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::optional<TDataPacket> plain = ReadPlainXmlDataPacket(c.xml);
        const TOutcome general = Outcome([&] { return ReadGeneralXmlDataPacket(c.xml); });
        EXPECT_EQ(plain.has_value(), c.reader == TReader::Plain) << general.Error.toStdString();
        const TOutcome read = Outcome([&] { return ReadDataPacket(c.xml); });
        EXPECT_EQ(read.Error, general.Error);
        ASSERT_EQ(read.Packet.has_value(), general.Packet.has_value()) << general.Error.toStdString();
        if (!general.Packet)
            continue;
        ExpectSamePacket(*read.Packet, *general.Packet);
        if (plain)
            ExpectSamePacket(*plain, *general.Packet);
        if (!c.name.isNull()) {
            ASSERT_FALSE(read.Packet->Records.empty());
            EXPECT_EQ(read.Packet->Records[0][2].toString(), c.name);
        }
    }
}

TEST(XmlDataPacket, DamageIsToldWithItsLine)
{
    const struct {
        const char* what;
        QByteArray xml;
        const char* error;
    } cases[] = {
        {"a value of another type", Packet("<ROW ID=\"1\"/>\n<ROW ID=\"x\"/>"),
            "Client-dataset data is damaged: 'x' is no value of field 'ID' (at line 2)"},
        {"elements nested too deep", Packet(QByteArray("<X>").repeated(300)),
            "Client-dataset data is damaged: elements nested more than 256 deep (at line 1)"},
        {"a row of more attributes than fields can be", Packet("\n<ROW" + ManyAttributes(70000) + "/>"),
            "Client-dataset data is damaged: an element of more than 65536 attributes (at line 2)"},
        {"an undeclared entity", Packet("\n\n<ROW Nume=\"&nbsp;\"/>"),
            "Client-dataset data is damaged: Entity 'nbsp' not declared. (at line 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Outcome([&] { return ReadDataPacket(c.xml); }).Error, QString::fromLatin1(c.error));
    }
}

} // namespace
} // namespace vitralo::testing

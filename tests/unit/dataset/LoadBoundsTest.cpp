#include "platform/dataset/ClientDataSetFormat.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "support/PeakMemory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

// Small files that would ask for far more memory than they hold: each is
// refused as damaged, without taking that memory first.

using namespace vitralo;
using vitralo::testing::PeakMegabytes;

namespace {

template <typename T> void Put(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// The start of a binary data packet of `fields` integer fields declaring
// `records` records; the records are the caller's to append.
QByteArray BinaryStart(int fields, qint32 records)
{
    QByteArray out("\x96\x19\xE0\xBD", 4);
    Put<qint32>(out, 1);
    Put<qint32>(out, 18);
    Put<quint16>(out, static_cast<quint16>(fields));
    Put<qint32>(out, records);
    Put<qint32>(out, 3);
    Put<quint16>(out, 0);
    for (int f = 0; f < fields; ++f) {
        const QByteArray name = "F" + QByteArray::number(f);
        Put<quint8>(out, static_cast<quint8>(name.size()));
        out += name;
        Put<quint16>(out, 4); // size
        Put<quint16>(out, 1); // signed integer
        Put<quint16>(out, 0); // attributes
        Put<quint16>(out, 0); // properties
    }
    Put<quint16>(out, 0); // dataset properties
    return out;
}

// Records of `fields` fields, every one Null: two bits a field in the file,
// a whole value each in memory.
QByteArray NullRecordsPacket(int fields, int records)
{
    QByteArray out = BinaryStart(fields, records);
    const QByteArray record = QByteArray(1, '\0') + QByteArray((fields + 3) / 4, '\x55');
    for (int r = 0; r < records; ++r)
        out += record;
    return out;
}

// A row of `count` attributes, each named apart.
QByteArray RowOfManyAttributesXml(int count)
{
    QByteArray xml = "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS></METADATA>"
                     "<ROWDATA><ROW";
    for (int a = 0; a < count; ++a)
        xml += " a" + QByteArray::number(a) + "=\"\"";
    return xml + "/></ROWDATA></DATAPACKET>";
}

QByteArray EmptyRowsXml(int fields, int rows)
{
    QByteArray xml = "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int f = 0; f < fields; ++f)
        xml += "<FIELD attrname=\"F" + QByteArray::number(f) + "\" fieldtype=\"i4\"/>";
    xml += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (int r = 0; r < rows; ++r)
        xml += "<ROW/>";
    return xml + "</ROWDATA></DATAPACKET>";
}

// Our earlier format with `fields` integer fields and `records` records of Nulls.
QByteArray EarlierNullRecords(int fields, int records)
{
    QByteArray out("VCDS", 4);
    Put<quint16>(out, 1);
    Put<quint16>(out, 0);
    Put<quint32>(out, static_cast<quint32>(fields));
    for (int f = 0; f < fields; ++f) {
        const QByteArray name = "F" + QByteArray::number(f);
        Put<quint32>(out, static_cast<quint32>(name.size()));
        out += name;
        Put<quint8>(out, 4); // integer
        Put<quint32>(out, 0);
        Put<quint8>(out, 0);
    }
    Put<quint32>(out, 0); // indexes
    Put<quint32>(out, static_cast<quint32>(records));
    const QByteArray nulls((fields + 7) / 8, '\xff');
    for (int r = 0; r < records; ++r)
        out += nulls;
    Put<quint32>(out,
        static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(out.constData()), static_cast<uInt>(out.size()))));
    return out;
}

void ExpectRefusedAsDamaged(const std::function<void()>& load)
{
    const long before = PeakMegabytes();
    try {
        load();
        ADD_FAILURE() << "loaded";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().startsWith("Client-dataset data is damaged: ")) << error.what();
    }
    // What a refused load takes stays near the bound for its size, far below what it asked for.
    EXPECT_LT(PeakMegabytes() - before, 200);
}

} // namespace

TEST(ClientDataSetLoadBounds, DataThatWouldTakeFarMoreMemoryThanItsSizeIsRefused)
{
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        // 1.2 MB whose 4,000 Null values a record would take 150 MB
        {"4000 fields of Nulls", NullRecordsPacket(4000, 1200)},
        {"records without fields", BinaryStart(0, 1000) + QByteArray(1000, '\0')},
        // 120 KB of empty rows that would take 250 MB
        {"xml rows of 2000 Null fields", EmptyRowsXml(2000, 4000)},
        {"earlier format of Nulls", EarlierNullRecords(4000, 2000)},
        // 9 MB of elements, each open one held by the parser
        {"xml elements nested 3,000,000 deep", "<DATAPACKET>" + QByteArray("<X>").repeated(3000000)},
        // 1.2 MB whose repeated names a parser would look for among all those before
        {"xml row of 100,000 attributes", RowOfManyAttributesXml(100000)},
        {"xml attribute of 4 MB without its end",
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"" + QByteArray(4 << 20, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMemDataSet table;
        ExpectRefusedAsDamaged([&] { table.LoadFromBytes(c.data); });
        EXPECT_FALSE(table.Active());
    }
}

TEST(ClientDataSetLoadBounds, AValidHeaderBeforeGigabytesOfZerosIsRefusedFromTheHeader)
{
    QTemporaryDir dir;
    const qint64 size = qint64(2) << 30; // sparse: takes no disk
    // Record counts that the zeros can back: one byte a record without
    // fields; with one integer field, every 6 zero bytes are one record.
    const qint64 noFields = size - BinaryStart(0, 0).size();
    const qint64 oneField = (size - BinaryStart(1, 0).size()) / 6;
    const struct {
        const char* what;
        QByteArray start;
    } cases[] = {
        {"no fields", BinaryStart(0, static_cast<qint32>(noFields))},
        {"one integer field", BinaryStart(1, static_cast<qint32>(oneField))},
        {"xml", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(dir.filePath(QString::fromLatin1(c.what) + ".cds"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.start);
        ASSERT_TRUE(file.resize(size));
        file.close();
        TMemDataSet table;
        ExpectRefusedAsDamaged([&] { table.LoadFromFile(file.fileName()); });
        file.remove();
    }
}

TEST(ClientDataSetLoadBounds, ADenseTableOfShortTextsLoads)
{
    // One-letter texts are the most a real table holds in memory per byte of file.
    TMemDataSet table;
    for (int f = 0; f < 20; ++f)
        table.FieldDefs().Add(QStringLiteral("F%1").arg(f), ftString, 1);
    table.CreateDataSet();
    for (int r = 0; r < 20000; ++r) {
        table.Append();
        for (int f = 0; f < 20; ++f)
            table.Fields(f).SetAsString(r % 2 ? QStringLiteral("X") : QString(""));
        table.Post();
    }
    TMemDataSet loaded;
    loaded.LoadFromBytes(table.SaveToBytes());
    EXPECT_EQ(loaded.RecordCount(), 20000);
}

TEST(ClientDataSetLoadBounds, AFifoIsRefusedWithoutWaitingForAWriter)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("Setari.cds");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TMemDataSet table;
    try {
        table.LoadFromFile(fifo);
        ADD_FAILURE() << "loaded";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains("nu este un fisier obisnuit")) << error.what();
    }
}

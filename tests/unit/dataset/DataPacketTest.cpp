#include "platform/dataset/ClientDataSetFormat.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/LegacyDataPacket.h"
#include "platform/dataset/MemDataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vitralo;

// The fixtures are built byte by byte by tests/data/packet/make_packets.py.

namespace {

QByteArray Fixture(const char* name)
{
    QFile file(QDir(VITRALO_TEST_DATA_DIR "/packet").filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return file.readAll();
}

QString FixturePath(const char* name)
{
    return QDir(VITRALO_TEST_DATA_DIR "/packet").filePath(QString::fromLatin1(name));
}

struct TExpectedField {
    const char* name;
    TFieldType type;
    int size;
    QVariant value;
};

const QString romanianAnsi = QString::fromUtf8("Geam ăîâşţ ĂÎÂŞŢ");
const QString romanianWide = QString::fromUtf8("Geam ăîâșț ĂÎÂȘȚ");

std::vector<TExpectedField> EveryTypeFields()
{
    return {
        {"Cod", ftString, 20, romanianAnsi},
        {"Denumire", ftWideString, 30, romanianWide},
        {"Mic", ftSmallint, 0, -12},
        {"Numar", ftInteger, 0, 2147483647},
        {"Cuvant", ftWord, 0, 65535},
        {"Mare", ftLargeint, 0, qlonglong(9007199254740993LL)},
        {"ID", ftAutoInc, 0, 7},
        {"Activ", ftBoolean, 0, true},
        {"Pret", ftFloat, 0, 0.1 + 0.2},
        {"Valoare", ftCurrency, 0, 1234.5678},
        {"Suma", ftBCD, 0, -1234.5678},
        {"Zi", ftDate, 0, QDate(2024, 2, 29)},
        {"Ora", ftTime, 0, QTime(13, 45, 10)},
        {"Moment", ftDateTime, 0, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 250))},
        {"Nota", ftMemo, 0, QString::fromUtf8("Notă ş")},
        {"NotaLunga", ftWideMemo, 0, QString::fromUtf8("Notă lungă șț")},
        {"Poza", ftBlob, 0, QByteArray("\x00\x01\x02\xff", 4)},
    };
}

void ExpectEveryTypeTable(TMemDataSet& table)
{
    const auto expected = EveryTypeFields();
    ASSERT_EQ(table.FieldDefs().Count(), static_cast<int>(expected.size()));
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_TRUE(table.FieldDefs()[0].Required);
    table.First();
    for (size_t i = 0; i < expected.size(); ++i) {
        const TExpectedField& field = expected[i];
        SCOPED_TRACE(field.name);
        const TFieldDef& def = table.FieldDefs()[static_cast<int>(i)];
        EXPECT_EQ(def.Name, QString::fromLatin1(field.name));
        EXPECT_EQ(def.DataType, field.type);
        EXPECT_EQ(def.Size, field.size);
        EXPECT_EQ(table.Fields(static_cast<int>(i)).Value(), field.value);
    }
    table.Next();
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const QString name = QString::fromLatin1(expected[i].name);
        if (name == "Cod")
            EXPECT_EQ(table.FieldByName(name).AsString(), "N");
        else if (name == "Activ")
            EXPECT_EQ(table.FieldByName(name).Value(), QVariant(false));
        else
            EXPECT_TRUE(table.FieldByName(name).IsNull());
    }
}

struct TRow {
    int id;
    QString cod;
    int cant;
};

void ExpectRows(TMemDataSet& table, const std::vector<TRow>& rows)
{
    ASSERT_EQ(table.RecordCount(), static_cast<int>(rows.size()));
    table.First();
    for (const TRow& row : rows) {
        EXPECT_EQ(table.FieldByName("ID").AsInteger(), row.id);
        EXPECT_EQ(table.FieldByName("Cod").AsString(), row.cod);
        EXPECT_EQ(table.FieldByName("Cant").AsInteger(), row.cant);
        table.Next();
    }
    EXPECT_EQ(table.ChangeCount(), 0);
}

} // namespace

TEST(DataPacket, EveryFieldTypeNullAndTextLoadsExactly)
{
    TMemDataSet table;
    table.LoadFromFile(FixturePath("every-type.cds"));
    ExpectEveryTypeTable(table);
}

TEST(DataPacket, TheChangeLogIsMergedOnLoadInBothForms)
{
    // record 1 modified (only its quantity), 3 deleted, one inserted
    const std::vector<TRow> merged = {
        {1, QString::fromUtf8("Întâi"), 50}, {2, "Doi", 6}, {4, QString::fromUtf8("Patru ş"), 8}};
    TMemDataSet binary;
    binary.LoadFromFile(FixturePath("change-log.cds"));
    ExpectRows(binary, {merged[0], merged[1], merged[2]});

    TMemDataSet xml;
    xml.LoadFromFile(FixturePath("change-log.xml"));
    ExpectRows(xml, {merged[0], merged[1], {4, "Patru", 8}});
    xml.First();
    EXPECT_EQ(xml.FieldByName("Denumire").AsString(), QString::fromUtf8("Șeful țării"));
    EXPECT_EQ(xml.FieldByName("Denumire").DataType(), ftWideString);
    EXPECT_EQ(xml.FieldByName("Denumire").Size(), 30);
    EXPECT_DOUBLE_EQ(xml.FieldByName("Pret").AsFloat(), 12.5);
    EXPECT_TRUE(xml.FieldByName("Activ").AsBoolean());
    EXPECT_EQ(xml.FieldByName("Zi").Value(), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(xml.FieldByName("Moment").Value(), QVariant(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 250))));
    EXPECT_EQ(xml.FieldByName("Poza").AsBytes(), QByteArray("\x00\x01\x02\xff", 4));
    EXPECT_TRUE(xml.FieldDefs()[0].Required);
    xml.Next();
    EXPECT_FALSE(xml.FieldByName("Activ").AsBoolean());
    EXPECT_TRUE(xml.FieldByName("Pret").IsNull());
}

TEST(DataPacket, ANestedDatasetIsReadAndLeftOut)
{
    TMemDataSet table;
    table.LoadFromFile(FixturePath("nested.cds"));
    ASSERT_EQ(table.FieldDefs().Count(), 2);
    EXPECT_EQ(table.FieldDefs()[1].Name, "Nr");
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName("Cod").AsString(), "A");
    EXPECT_EQ(table.FieldByName("Nr").AsInteger(), 9);
}

TEST(DataPacket, OurWriterGivesTheFixtureBytesAndReadsBackIdentically)
{
    TMemDataSet table;
    table.LoadFromFile(FixturePath("every-type.cds"));
    EXPECT_EQ(table.SaveToBytes(), Fixture("every-type.cds"));

    QTemporaryDir dir;
    const QString path = dir.filePath("again.cds");
    table.AddIndex("ByCod", "Cod;Numar", ixUnique, "Numar", "Cod", 1);
    table.SaveToFile(path);
    TMemDataSet again;
    again.LoadFromFile(path);
    EXPECT_TRUE(again.FieldDefs() == table.FieldDefs());
    EXPECT_TRUE(again.IndexDefs() == table.IndexDefs());
    ExpectEveryTypeTable(again);
}

TEST(DataPacket, FilesOfOurEarlierFormatStillLoad)
{
    const TDataPacket packet = ReadDataPacket(Fixture("every-type.cds"));
    const QByteArray earlier =
        WriteLegacyDataPacket(packet.Fields, packet.Indexes, static_cast<int>(packet.Records.size()),
            [&](int i) -> const std::vector<QVariant>& { return packet.Records[static_cast<size_t>(i)]; });
    ASSERT_TRUE(earlier.startsWith("VCDS"));
    TMemDataSet loaded;
    loaded.LoadFromBytes(earlier);
    ExpectEveryTypeTable(loaded);
}

TEST(DataPacket, DamagedPacketsAreRefusedWithoutCrashing)
{
    const QByteArray good = Fixture("every-type.cds");
    auto expectDamaged = [](const QByteArray& data, const std::string& what) {
        try {
            ReadDataPacket(data);
            ADD_FAILURE() << "accepted: " << what;
        } catch (const EDatabaseError& error) {
            EXPECT_TRUE(error.Message().contains("damaged") || error.Message().contains("version"))
                << what << ": " << error.what();
        }
    };
    for (qsizetype size = 0; size < good.size(); ++size)
        expectDamaged(good.left(size), "cut to " + std::to_string(size));

    auto patched = [&](qsizetype at, const QByteArray& bytes) {
        QByteArray data = good;
        data.replace(at, bytes.size(), bytes);
        return data;
    };
    const qsizetype firstRecord = qFromLittleEndian<quint16>(good.constData() + 22); // the header size
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"huge record count", patched(14, QByteArray("\xff\xff\xff\x7f", 4))},
        {"negative record count", patched(14, QByteArray("\xff\xff\xff\xff", 4))},
        {"more fields than bytes", patched(12, QByteArray("\xff\xff", 2))},
        {"version 0", patched(4, QByteArray(4, '\0'))},
        {"unknown field type", patched(good.indexOf("Cod") + 5, QByteArray("\x3f\x00", 2))},
        {"trailing bytes", good + QByteArray(1, '\0')},
        {"field state 3", patched(firstRecord + 1, QByteArray(1, '\xff'))},
        {"change log forward",
            Fixture("change-log.cds")
                .replace(QByteArray("\x04\x00\x00\x00\x01\x00\x00\x00", 8),
                    QByteArray("\x01\x00\x00\x00\x04\x00\x00\x00", 8))},
        {"xml that is no packet", QByteArray("<html><body>Not Found</body></html>")},
        {"unclosed xml", Fixture("change-log.xml").left(300)},
        {"xml value of the wrong type", Fixture("change-log.xml").replace("Cant=\"6\"", "Cant=\"six\"")},
        {"xml date that does not exist", Fixture("change-log.xml").replace("Zi=\"20240229\"", "Zi=\"20240230\"")},
    };
    for (const auto& c : cases)
        expectDamaged(c.data, c.what);
}

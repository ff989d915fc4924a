#include "platform/dataset/ClientDataSetFormat.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/LegacyDataPacket.h"
#include "platform/dataset/MemDataSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "support/PeakMemory.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace vitralo;
using vitralo::testing::PeakMegabytes;

namespace {

// One field of every type; record 0 holds values, record 1 only Nulls.
std::unique_ptr<TMemDataSet> EveryTypeTable()
{
    auto table = std::make_unique<TMemDataSet>();
    const struct {
        const char* name;
        TFieldType type;
        int size;
        QVariant value;
    } fields[] = {
        {"S", ftString, 10, QString("abc")},
        {"W", ftWideString, 20, QString("ăîșțâ ĂÎȘȚÂ")},
        {"Sm", ftSmallint, 0, -12},
        {"I", ftInteger, 0, 2147483647},
        {"Wd", ftWord, 0, 65535},
        {"L", ftLargeint, 0, qlonglong(-9000000000000LL)},
        {"A", ftAutoInc, 0, 7},
        {"B", ftBoolean, 0, true},
        {"F", ftFloat, 0, 0.1 + 0.2},
        {"C", ftCurrency, 0, 12.34},
        {"Bcd", ftBCD, 0, -5.5},
        {"D", ftDate, 0, QDate(1899, 12, 30)},
        {"T", ftTime, 0, QTime(23, 59, 59, 999)},
        {"DT", ftDateTime, 0, QDateTime(QDate(2024, 3, 1), QTime(10, 30, 15, 250))},
        {"TS", ftTimeStamp, 0, QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {"M", ftMemo, 0, QString("line1\r\nline2")},
        {"WM", ftWideMemo, 0, QString(5000, QChar(0x219))},
        {"Bl", ftBlob, 0, QByteArray("\x00\x01\xff", 3)},
        {"By", ftBytes, 0, QByteArray("xyz")},
    };
    for (const auto& f : fields)
        table->FieldDefs().Add(f.name, f.type, f.size, f.type == ftInteger);
    table->AddIndex("Primary", "I", ixPrimary | ixUnique);
    table->AddIndex("Other", "S;W", ixCaseInsensitive, "W", "S", 1);
    table->CreateDataSet();
    table->Append();
    for (const auto& f : fields)
        table->FieldByName(f.name).SetValue(f.value);
    table->Post();
    table->Append();
    table->FieldByName("I").SetAsInteger(1);
    table->FieldByName("W").SetAsString(""); // empty but not Null
    table->Post();
    return table;
}

quint32 TestCrc32(const QByteArray& data)
{
    return static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

// Recomputes the trailing checksum so that the structural fault is what the reader meets.
QByteArray WithChecksum(QByteArray data)
{
    data.chop(4);
    char crc[4];
    qToLittleEndian(TestCrc32(data), crc);
    data.append(crc, 4);
    return data;
}

// The table in our earlier format, which still loads.
QByteArray EarlierFormat(TMemDataSet& table)
{
    const TDataPacket packet = ReadDataPacket(table.SaveToBytes());
    return WriteLegacyDataPacket(packet.Fields, packet.Indexes, static_cast<int>(packet.Records.size()),
        [&](int i) -> const std::vector<QVariant>& { return packet.Records[static_cast<size_t>(i)]; });
}

} // namespace

TEST(ClientDataSetFile, EveryFieldTypeRoundTripsWithNulls)
{
    auto table = EveryTypeTable();
    QTemporaryDir dir;
    const QString path = dir.filePath("every.cds");
    table->SaveToFile(path);

    TMemDataSet loaded;
    loaded.LoadFromFile(path);
    EXPECT_TRUE(loaded.FieldDefs() == table->FieldDefs());
    EXPECT_TRUE(loaded.IndexDefs() == table->IndexDefs());
    ASSERT_EQ(loaded.RecordCount(), 2);
    table->First();
    for (int r = 0; r < 2; ++r) {
        for (int f = 0; f < table->FieldCount(); ++f) {
            const QVariant expected = table->Fields(f).Value();
            const QVariant actual = loaded.Fields(f).Value();
            EXPECT_EQ(actual.isValid(), expected.isValid()) << r << " " << f;
            EXPECT_EQ(actual, expected) << r << " " << table->Fields(f).FieldName().toStdString();
        }
        table->Next();
        loaded.Next();
    }
    loaded.First();
    loaded.Next();
    EXPECT_FALSE(loaded.FieldByName("W").IsNull());
    EXPECT_TRUE(loaded.FieldByName("S").IsNull());
    EXPECT_EQ(loaded.SaveToBytes(), table->SaveToBytes());
}

TEST(ClientDataSetFile, DamagedDataGivesAClearError)
{
    auto table = EveryTypeTable();
    const QByteArray good = EarlierFormat(*table);
    auto expectDamaged = [](const QByteArray& data, const char* what) {
        try {
            ReadDataPacket(data);
            ADD_FAILURE() << "accepted: " << what;
        } catch (const EDatabaseError& error) {
            EXPECT_TRUE(error.Message().contains("damaged") || error.Message().contains("version"))
                << what << ": " << error.what();
        }
    };
    expectDamaged(QByteArray(), "empty");
    expectDamaged(QByteArray("PK\x03\x04 not ours at all"), "other format");
    for (qsizetype size : {qsizetype(9), qsizetype(20), good.size() / 2, good.size() - 1})
        expectDamaged(good.left(size), "truncated");
    QByteArray flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    expectDamaged(flipped, "flipped byte");

    // Huge counts with a valid checksum: refused before any allocation.
    QByteArray hugeFields = good;
    qToLittleEndian<quint32>(0xFFFFFFF0u, hugeFields.data() + 8);
    expectDamaged(WithChecksum(hugeFields), "huge field count");
    QByteArray hugeText = good;
    qToLittleEndian<quint32>(0x7FFFFFFFu, hugeText.data() + 12); // first field name length
    expectDamaged(WithChecksum(hugeText), "huge name length");
    QByteArray version = good;
    version[4] = 9;
    expectDamaged(WithChecksum(version), "future version");

    TMemDataSet dataSet;
    QTemporaryDir dir;
    QFile file(dir.filePath("bad.cds"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(good.left(good.size() - 10));
    file.close();
    EXPECT_THROW(dataSet.LoadFromFile(file.fileName()), EDatabaseError);
    EXPECT_FALSE(dataSet.Active());
    table->First();
    EXPECT_THROW(table->LoadFromBytes(good.left(good.size() - 1)), EDatabaseError);
    EXPECT_TRUE(table->Active()); // a damaged packet leaves the table as it was
    EXPECT_EQ(table->RecordCount(), 2);
    try {
        dataSet.LoadFromFile(dir.filePath("missing.cds"));
        ADD_FAILURE();
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(),
            "Fisierul \"" + dir.filePath("missing.cds") + "\" nu poate fi deschis: fisierul nu exista.");
    }
}

TEST(ClientDataSetFile, FileNameOpensAndSaveReplacesWhole)
{
    auto table = EveryTypeTable();
    QTemporaryDir dir;
    const QString path = dir.filePath("t.cds");
    table->SaveToFile(path);
    table->Edit();
    table->FieldByName("S").SetAsString("edited"); // a pending edit is posted by the save
    table->SaveToFile(path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"t.cds"}));

    TMemDataSet byName;
    byName.SetFileName(path);
    byName.Open();
    byName.Last();
    EXPECT_EQ(byName.FieldByName("S").AsString(), "edited");
}

// A file is written in pieces as the records are: the pieces join to the
// bytes of the packet, and a value that cannot be stored half way through
// leaves the old file as it was.
TEST(ClientDataSetFile, SaveWrittenInPiecesKeepsTheOldFileOnFailure)
{
    TMemDataSet table;
    table.FieldDefs().Add("Note", ftWideMemo);
    table.FieldDefs().Add("Day", ftDate);
    table.CreateDataSet();
    for (int i = 0; i < 3000; ++i) { // about 1.2 MB: several pieces
        table.Append();
        table.FieldByName("Note").SetAsString(QString(200, QChar(u'a' + i % 26)));
        table.FieldByName("Day").SetValue(QDate(2024, 1, 1).addDays(i));
        table.Post();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("pieces.cds");
    table.SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    EXPECT_EQ(saved, table.SaveToBytes());

    table.Last();
    table.Edit();
    table.FieldByName("Day").SetValue(QDate(10000, 1, 1)); // beyond what the format holds
    table.Post();
    EXPECT_THROW(table.SaveToFile(path), EDatabaseError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"pieces.cds"}));
}

TEST(ClientDataSetFile, ALargeFileIsJudgedByItsHeaderNotReadWhole)
{
    QTemporaryDir dir;
    const qint64 large = qint64(768) << 20; // sparse: takes no disk
    struct Case {
        const char* name;
        QByteArray start;
    } cases[] = {
        {"not a packet", QByteArray("PK\x03\x04 an archive", 16)},
        // a valid header and empty structure, then nothing the packet declares
        {"packet then junk", EveryTypeTable()->SaveToBytes().left(8) + QByteArray(12, '\0')},
        {"earlier format then junk", EarlierFormat(*EveryTypeTable()).left(8) + QByteArray(12, '\0')},
        {"xml then junk", QByteArray("<DATAPACKET Version=\"2.0\"><METADATA>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(QString::fromLatin1(c.name) + ".cds"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.start);
        ASSERT_TRUE(file.resize(large));
        file.close();
        const long before = PeakMegabytes();
        QElapsedTimer timer;
        timer.start();
        TMemDataSet dataSet;
        EXPECT_THROW(dataSet.LoadFromFile(file.fileName()), EDatabaseError);
        dataSet.SetFileName(file.fileName());
        EXPECT_THROW(dataSet.Open(), EDatabaseError);
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_LT(PeakMegabytes() - before, 64);
        file.remove();
    }
}

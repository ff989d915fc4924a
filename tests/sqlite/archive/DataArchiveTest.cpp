#include "datamodel/archive/DataArchive.h"
#include "datamodel/archive/SchimbDosare.h"
#include "platform/sqldataset/SqlConnection.h"
#include "shared/archive/ZipFile.h"
#include "sqlite/archive/DiscDeTest.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

namespace vitralo::testing {
namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& archive)
{
    TZipFile zip;
    zip.Open(archive, TZipMode::zmRead);
    QStringList names;
    for (int i = 0; i < zip.FileCount(); ++i)
        names << zip.FileName(i);
    names.sort();
    return names;
}

// A data root with settings, a stored optimisation, a root file that stays
// out, and a live SQLite database in WAL mode holding three rows.
class DataArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FOut.isValid());
        Write(Root("Date/Setari.ini"), "[A]\nB=1\n");
        Write(Root("Optimizari/12.txt"), "plan");
        Write(Root("Vitralo.ini"), "root file");
        FLive.ProviderName = SqlProviderSQLite;
        FLive.Database = Root("Date/Vitralo.db");
        FLive.Connect();
        FLive.ExecSQL("PRAGMA journal_mode=WAL");
        FLive.ExecSQL("CREATE TABLE T (A INTEGER)");
        FLive.ExecSQL("INSERT INTO T VALUES (1), (2), (3)");
        ASSERT_TRUE(QFile::exists(Root("Date/Vitralo.db-wal")));
    }
    void TearDown() override { FLive.Disconnect(); }

    QString Root(const QString& relative = {}) const { return QDir(FRoot.path()).filePath(relative); }
    QString Out(const QString& name) const { return QDir(FOut.path()).filePath(name); }

    // A consistent copy, as the data module makes one.
    QString Snapshot()
    {
        const QString target = Out("snapshot.db");
        QFile::remove(target);
        FLive.ExecSQL("VACUUM INTO ?", {target});
        return target;
    }
    TSurseArhiva Surse() { return {Root(), Root("Date/Vitralo.db"), Snapshot()}; }

    QTemporaryDir FRoot;
    QTemporaryDir FOut;
    TSqlConnection FLive;
};

TEST(DataArchiveName, ExtensionAddedUnlessPresentInAnyCase)
{
    EXPECT_EQ(NumeArhivaVL5("copie"), "copie.VL5");
    EXPECT_EQ(NumeArhivaVL5("copie.vl5"), "copie.vl5");
    EXPECT_EQ(NumeArhivaVL5("/a/b.VL5"), "/a/b.VL5");
    EXPECT_EQ(NumeArhivaVL5("b.zip"), "b.zip.VL5");
}

TEST_F(DataArchiveTest, BackupHoldsTheSnapshotUnderTheDatabaseNameAndNoCompanions)
{
    const TSurseArhiva surse = Surse();
    std::vector<int> percents;
    CreeazaArhivaDate(Out("copie.VL5"), surse, [&](int p) { percents.push_back(p); });
    EXPECT_EQ(Entries(Out("copie.VL5")), (QStringList {"Date/Setari.ini", "Date/Vitralo.db", "Optimizari/12.txt"}));
    EXPECT_FALSE(QFile::exists(surse.Snapshot));
    // The database copy is the bulk of the work: the bar reaches 100 only
    // once it is in, the two small files are a sliver of it.
    ASSERT_GE(percents.size(), 3u);
    EXPECT_LT(percents[percents.size() - 2], 10);
    EXPECT_EQ(percents.back(), 100);

    // The stored database is whole and holds the live rows.
    // The check reads every entry, then the database once more to open it:
    // the bar goes through both and ends full.
    percents.clear();
    EXPECT_EQ(VerificaArhivaDate(Out("copie.VL5"), "Date/Vitralo.db", TDiscArhiva(),
                  [&](int p) { percents.push_back(p); }),
        QString());
    ASSERT_GE(percents.size(), 2u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LT(percents[percents.size() - 2], 75); // the check done, the database not yet opened
    EXPECT_EQ(percents.back(), 100);
    QTemporaryDir check;
    TZipFile zip;
    zip.Open(Out("copie.VL5"), TZipMode::zmRead);
    int index = 0;
    while (zip.FileName(index) != "Date/Vitralo.db")
        ++index;
    zip.Extract(index, check.path(), false);
    TSqlConnection copy;
    copy.ProviderName = SqlProviderSQLite;
    copy.Database = QDir(check.path()).filePath("Vitralo.db");
    copy.Connect();
    EXPECT_EQ(copy.ExecScalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(copy.ExecScalar("SELECT COUNT(*) FROM T").toInt(), 3);
    copy.Disconnect();
}

TEST_F(DataArchiveTest, ServerDatabaseBackupHoldsTheFoldersOnly)
{
    CreeazaArhivaDate(Out("server.VL5"), {Root(), {}, {}});
    const QStringList entries = Entries(Out("server.VL5"));
    EXPECT_TRUE(entries.contains("Date/Setari.ini"));
    EXPECT_TRUE(entries.contains("Optimizari/12.txt"));
    EXPECT_FALSE(entries.contains("Vitralo.ini"));
    EXPECT_EQ(VerificaArhivaDate(Out("server.VL5"), {}), QString());
}

TEST_F(DataArchiveTest, FailedBackupKeepsTheEarlierArchive)
{
    Write(Out("copie.VL5"), "earlier archive");
    TSurseArhiva surse = Surse();
    surse.Snapshot = Out("no-such-snapshot.db");
    EXPECT_ANY_THROW(CreeazaArhivaDate(Out("copie.VL5"), surse));
    EXPECT_EQ(Read(Out("copie.VL5")), "earlier archive");
}

TEST_F(DataArchiveTest, FailedBackupDeletesItsDatabaseCopy)
{
    const TSurseArhiva surse = Surse();
    EXPECT_ANY_THROW(CreeazaArhivaDate(Out("no-such-folder/copie.VL5"), surse));
    EXPECT_FALSE(QFile::exists(surse.Snapshot));
}

// The folders a user keeps, and that no working folder stayed in the data root.
class RestoreOnDisk : public DataArchiveTest {
protected:
    void SetUp() override
    {
        DataArchiveTest::SetUp();
        CreeazaArhivaDate(Out("copie.VL5"), Surse());
        FLive.ExecSQL("INSERT INTO T VALUES (4)"); // the live data differs from the archive's
        FLive.Disconnect();
        Write(Root("Date/Setari.ini"), "current");
        FDatabase = Read(Root("Date/Vitralo.db"));
    }
    void ExpectLiveDataAsItWas()
    {
        EXPECT_EQ(Read(Root("Date/Setari.ini")), "current");
        EXPECT_EQ(Read(Root("Date/Vitralo.db")), FDatabase);
        EXPECT_EQ(Read(Root("Optimizari/12.txt")), "plan");
        const QStringList working =
            QDir(Root()).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(working.isEmpty()) << working.join(' ').toStdString();
    }

    QByteArray FDatabase;
};

TEST_F(RestoreOnDisk, ArchiveThatDoesNotFitOnTheDiskChangesNothing)
{
    struct Caz {
        qint64 liber;
        bool incape;
    };
    for (const Caz caz :
        {Caz {qint64(1) << 20, false}, Caz {qint64(16) << 20, false}, Caz {-1, true}, Caz {qint64(1) << 40, true}}) {
        SCOPED_TRACE(caz.liber);
        DiscDeTest disc;
        disc.Liber = caz.liber;
        if (caz.incape) {
            RestaureazaArhivaDate(Out("copie.VL5"), Root(), "Date/Vitralo.db", {}, disc);
            EXPECT_EQ(Read(Root("Date/Setari.ini")), "[A]\nB=1\n");
            continue;
        }
        const QString check = VerificaArhivaDate(Out("copie.VL5"), "Date/Vitralo.db", disc);
        EXPECT_TRUE(check.startsWith("Spațiu insuficient pe disc")) << check.toStdString();
        try {
            RestaureazaArhivaDate(Out("copie.VL5"), Root(), "Date/Vitralo.db", {}, disc);
            ADD_FAILURE() << "a restore without room is refused";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().startsWith("Spațiu insuficient pe disc: dezarhivarea are nevoie de 17 MB"))
                << error.what();
        }
        ExpectLiveDataAsItWas();
    }
}

TEST_F(RestoreOnDisk, DeclaredSizesCountNotTheArchiveFile)
{
    // A small archive whose entries claim almost 4 GB each.
    {
        TZipFile zip;
        zip.Open(Out("claims.VL5"), TZipMode::zmWrite);
        zip.AddBytes(QByteArray(1 << 20, 'x'), "Date/a.bin", 0x21000000);
        zip.Close();
    }
    QFile file(Out("claims.VL5"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    const char claim[4] = {'\xf0', '\xff', '\xff', '\x7f'}; // 2,147,483,632 bytes
    bytes.replace(central + 24, 4, claim, 4);
    file.seek(0);
    file.write(bytes);
    file.close();

    DiscDeTest disc;
    disc.Liber = qint64(1) << 30;
    try {
        RestaureazaArhivaDate(Out("claims.VL5"), Root(), {}, {}, disc);
        ADD_FAILURE() << "a restore without room is refused";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().startsWith("Spațiu insuficient pe disc")) << error.what();
    }
    ExpectLiveDataAsItWas();
}

TEST_F(RestoreOnDisk, SwapThatCannotBeUndoneKeepsTheLiveDataForTheNextStart)
{
    DiscDeTest disc;
    disc.EsuatDeLa = 2; // the archive's "Date" cannot take the place of the live one, nor can that go back
    try {
        RestaureazaArhivaDate(Out("copie.VL5"), Root(), "Date/Vitralo.db", {}, disc);
        ADD_FAILURE() << "the failure is reported";
    } catch (const ERestaurareNeterminata& error) {
        EXPECT_TRUE(QFile::exists(error.Vechi() + "/Date/Vitralo.db"));
    }
    RecupereazaRestaurareIntrerupta(Root());
    ExpectLiveDataAsItWas();
    FLive.Connect();
    EXPECT_EQ(FLive.ExecScalar("SELECT COUNT(*) FROM T").toInt(), 4);
}

TEST_F(DataArchiveTest, GoodArchiveRestoresExactly)
{
    CreeazaArhivaDate(Out("copie.VL5"), Surse());
    FLive.Disconnect();
    Write(Root("Date/Setari.ini"), "changed");
    Write(Root("Date/Nou.txt"), "new since the backup");
    QDir(Root("Optimizari")).removeRecursively();
    Write(Root("ComExecutate/x.txt"), "new folder");

    RestaureazaArhivaDate(Out("copie.VL5"), Root(), "Date/Vitralo.db");

    EXPECT_EQ(Read(Root("Date/Setari.ini")), "[A]\nB=1\n");
    EXPECT_FALSE(QFile::exists(Root("Date/Nou.txt")));
    EXPECT_EQ(Read(Root("Optimizari/12.txt")), "plan");
    EXPECT_TRUE(QDir(Root("ComExecutate")).isEmpty());
    EXPECT_EQ(Read(Root("Vitralo.ini")), "root file");
    EXPECT_EQ(QDir(Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4)
        << "no working folder left behind";
    FLive.Connect();
    EXPECT_EQ(FLive.ExecScalar("SELECT COUNT(*) FROM T").toInt(), 3);
}

TEST_F(DataArchiveTest, BadArchivesChangeNothing)
{
    CreeazaArhivaDate(Out("good.VL5"), Surse());
    FLive.Disconnect();
    const QByteArray good = Read(Out("good.VL5"));
    Write(Out("text.VL5"), "just a text file renamed");
    Write(Out("cut.VL5"), good.left(good.size() / 2));
    {
        TZipFile zip;
        zip.Open(Out("noDate.VL5"), TZipMode::zmWrite);
        zip.AddBytes("x", "Optimizari/1.txt", 0x21000000);
        zip.Close();
    }
    Write(Root("Date/Setari.ini"), "current");
    const QByteArray database = Read(Root("Date/Vitralo.db"));
    for (const char* name : {"text.VL5", "cut.VL5", "noDate.VL5", "missing.VL5"}) {
        EXPECT_NE(VerificaArhivaDate(Out(name), "Date/Vitralo.db"), QString()) << name;
        EXPECT_ANY_THROW(RestaureazaArhivaDate(Out(name), Root(), "Date/Vitralo.db")) << name;
        EXPECT_EQ(Read(Root("Date/Setari.ini")), "current") << name;
        EXPECT_EQ(Read(Root("Date/Vitralo.db")), database) << name;
        EXPECT_EQ(Read(Root("Optimizari/12.txt")), "plan") << name;
    }
}

TEST_F(DataArchiveTest, EntryLeavingTheDataRootIsRefused)
{
    // Entry names are written raw here, as a hostile archive would hold them.
    QByteArray name = "Date/../../evil.txt";
    QByteArray zip;
    auto u16 = [&zip](int v) { zip.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto u32 = [&u16](quint32 v) { u16(int(v & 0xffff)), u16(int(v >> 16)); };
    const QByteArray data = "x";
    const quint32 crc = 0x8cdc1683; // CRC-32 of "x"
    u32(0x04034b50), u16(20), u16(0), u16(0), u16(0), u16(0x2100), u32(crc), u32(1), u32(1), u16(int(name.size())),
        u16(0);
    zip += name + data;
    const int central = int(zip.size());
    u32(0x02014b50), u16(20), u16(20), u16(0), u16(0), u16(0), u16(0x2100), u32(crc), u32(1), u32(1),
        u16(int(name.size())), u16(0), u16(0), u16(0), u16(0), u32(0), u32(0);
    zip += name;
    const int centralSize = int(zip.size()) - central;
    u32(0x06054b50), u16(0), u16(0), u16(1), u16(1), u32(quint32(centralSize)), u32(quint32(central)), u16(0);
    Write(Out("evil.VL5"), zip);

    EXPECT_NE(VerificaArhivaDate(Out("evil.VL5"), {}), QString());
    EXPECT_ANY_THROW(RestaureazaArhivaDate(Out("evil.VL5"), Root(), {}));
    EXPECT_FALSE(QFile::exists(QDir(FRoot.path()).filePath("../evil.txt")));
    EXPECT_EQ(Read(Root("Date/Setari.ini")), "[A]\nB=1\n");
}

} // namespace
} // namespace vitralo::testing

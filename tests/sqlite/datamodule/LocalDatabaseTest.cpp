#include "datamodel/sql/DateGeamSQL.h"
#include "platform/ini/MemIniFile.h"
#include "shared/product/DataFolders.h"
#include "support/FakeClock.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

class LocalDatabase : public ::testing::Test {
protected:
    void SetUp() override { QDir(DataRoot5()).removeRecursively(); }
    void TearDown() override
    {
        Module.reset();
        QDir(DataRoot5()).removeRecursively();
    }
    QString DatabaseFile() const { return DataDir5() + "vitralo.sqlite"; }
    bool Connect()
    {
        Module = std::make_unique<TDateGeamSQL>();
        return Module->Conecteaza();
    }
    // 400 stock rows, then `bytes` of noise at `offset` in the first page of
    // the table or index `object`; the module is closed.
    void FillStockAndDamage(const QString& object, qint64 offset, int bytes)
    {
        ASSERT_TRUE(Connect());
        TSqlTransaction transaction(Module->ucVL);
        for (int i = 0; i < 400; ++i)
            Module->ucVL.ExecSQL(
                "INSERT INTO StocGeam (Cod, Denumire) VALUES (?, ?)", {QString("C%1").arg(i), QString(60, QChar('x'))});
        transaction.Commit();
        const int page = Module->ucVL.ExecScalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {object}).toInt();
        Module.reset();
        QFile file(DatabaseFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(qint64(page - 1) * 4096 + offset);
        file.write(QByteArray(bytes, '\x5a'));
    }
    std::unique_ptr<TSqlConnection> Open(const QString& path)
    {
        auto connection = std::make_unique<TSqlConnection>();
        connection->ProviderName = SqlProviderSQLite;
        connection->Database = path;
        connection->Connect();
        return connection;
    }
    void WriteServerType(const QString& serverType)
    {
        QDir().mkpath(DataRoot5());
        TMemIniFile ini(DataRoot5() + "Local.INI");
        ini.WriteString(LocalIniSection, "ServerType", serverType);
        ini.UpdateFile();
    }

    std::unique_ptr<TDateGeamSQL> Module;
};

TEST_F(LocalDatabase, WithoutLocalIniTheEmbeddedDatabaseIsMadeInTheDataFolder)
{
    ASSERT_FALSE(QDir(DataDir5()).exists());
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(QFile::exists(DatabaseFile()));
    EXPECT_EQ(Module->CaleBazaSQLite(), DatabaseFile());
    EXPECT_EQ(Module->Database(), DatabaseFile());
    EXPECT_EQ(Module->ucVL.TableNames().size(), 13);
}

TEST_F(LocalDatabase, AnyOtherServerTypeSelectsTheLocalFile)
{
    WriteServerType("SQL Server");
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Module->ucVL.ProviderName, "SQLite");
    EXPECT_EQ(Module->CaleBazaSQLite(), DatabaseFile());
}

TEST_F(LocalDatabase, RandomBytesAskForTheRepairAndAreLeftAloneWhenItCannotHelp)
{
    QDir().mkpath(DataDir5());
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator generator(7);
    for (char& byte : noise)
        byte = static_cast<char>(generator.bounded(256));
    {
        QFile file(DatabaseFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(noise);
    }
    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::OK).Answer(TMsgResult::Cancel);
    EXPECT_FALSE(Connect());
    ASSERT_EQ(prompt.Messages().size(), 2);
    EXPECT_TRUE(prompt.Messages()[0].startsWith("Eroare de conectare la datele locale.\r\nMesaj de eroare: "));
    EXPECT_TRUE(prompt.Messages()[0].endsWith("\r\nÎncercăm să o corectăm?"));
    EXPECT_EQ(prompt.Calls()[0].icon, TMsgIcon::Error);
    EXPECT_EQ(prompt.Calls()[0].buttons, TMsgButtons::OKCancel);
    EXPECT_TRUE(prompt.Messages()[1].endsWith(
        "Eroare de conectare la SQLite:\"\".\"" + DatabaseFile() + "\". Încercați din nou?"));
    // nothing usable came out of the dump: the damaged file stays where it was
    QFile file(DatabaseFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), noise);
    EXPECT_FALSE(QFile::exists(DataDir5() + "old_vitralo.sqlite"));
    EXPECT_EQ(Module->Setari(), nullptr);
}

TEST_F(LocalDatabase, AFileLockedByAnotherProgramIsWaitedForNeverRepaired)
{
    ASSERT_TRUE(Connect());
    Module->ucVL.ExecSQL("INSERT INTO StocGeam (Cod) VALUES ('G4')");
    Module.reset();
    std::unique_ptr<TSqlConnection> other = Open(DatabaseFile());
    other->ExecSQL("BEGIN EXCLUSIVE");

    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::OK).Answer(TMsgResult::Cancel);
    Module = std::make_unique<TDateGeamSQL>();
    Module->ucVL.LockWaitMs = 50;
    EXPECT_FALSE(Module->Conecteaza());
    ASSERT_EQ(prompt.Messages().size(), 2);
    EXPECT_EQ(prompt.Messages()[0],
        "Alt calculator lucreaza acum cu aceleasi date. Incercati din nou.\r\n\r\nEroare de conectare la "
        "SQLite:\"\".\"" +
            DatabaseFile() + "\". Încercați din nou?");

    other->ExecSQL("COMMIT");
    other.reset();
    EXPECT_FALSE(QFile::exists(DataDir5() + "old_vitralo.sqlite"));
    EXPECT_FALSE(QFile::exists(DataDir5() + "repair.sh"));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Module->ucVL.ExecScalar("SELECT COUNT(*) FROM StocGeam").toInt(), 1);
}

TEST_F(LocalDatabase, AFileThatIsNoDatabaseOrIsDamagedIsNamedWithTheReason)
{
    // The table's first page becomes noise.
    FillStockAndDamage("StocGeam", 0, 4096);
    // Found in the middle of the work: the file and why, in Romanian.
    std::unique_ptr<TSqlConnection> damaged = Open(DatabaseFile());
    try {
        damaged->ExecScalar("SELECT SUM(LENGTH(Denumire)) FROM StocGeam");
        ADD_FAILURE() << "the damaged table was read";
    } catch (const ESqlError& error) {
        EXPECT_TRUE(error.Message().startsWith("Baza de date \"" + DatabaseFile() + "\": fisierul este deteriorat ("))
            << error.Message().toStdString();
    }
    damaged.reset();

    // Found at the start: the question to repair names it the same way.
    {
        QFile file(DatabaseFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'v'));
    }
    {
        ScriptedUserPrompt prompt;
        prompt.Answer(TMsgResult::Cancel).Answer(TMsgResult::Cancel);
        EXPECT_FALSE(Connect());
        ASSERT_EQ(prompt.Messages().size(), 2);
        EXPECT_TRUE(prompt.Messages()[0].startsWith("Eroare de conectare la datele locale.\r\nMesaj de eroare: "
                                                    "Baza de date \"" +
            DatabaseFile() + "\": fisierul nu este o baza de date ("))
            << prompt.Messages()[0].toStdString();
    }

    // A file where the data folder should be.
    Module.reset();
    ASSERT_TRUE(QDir(DataDir5()).removeRecursively());
    {
        QFile file(DataDir5().chopped(1));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::Cancel).Answer(TMsgResult::Cancel);
    EXPECT_FALSE(Connect());
    ASSERT_EQ(prompt.Messages().size(), 2);
    EXPECT_TRUE(
        prompt.Messages()[0].contains("Baza de date \"" + DatabaseFile() + "\": in locul folderului este un fisier ("))
        << prompt.Messages()[0].toStdString();
}

TEST_F(LocalDatabase, RepairReplacesADamagedFileWithItsDump)
{
    // the index pages of StocGeam become noise; the tables stay readable
    FillStockAndDamage("StocGeam_Cod", 8, 2000);
    Module = std::make_unique<TDateGeamSQL>();
    ASSERT_TRUE(Module->ReparaBazaSQLite());
    EXPECT_TRUE(QFile::exists(DataDir5() + "old_vitralo.sqlite"));
    EXPECT_FALSE(QFile::exists(DataDir5() + "new_vitralo.sqlite"));
    EXPECT_FALSE(QFile::exists(DataDir5() + "repair.sh"));
    std::unique_ptr<TSqlConnection> repaired = Open(DatabaseFile());
    EXPECT_EQ(repaired->ExecScalar("PRAGMA quick_check").toString(), "ok");
    EXPECT_EQ(repaired->ExecScalar("SELECT COUNT(*) FROM StocGeam").toInt(), 400);
    // a sound file is never swapped
    repaired.reset();
    EXPECT_FALSE(Module->ReparaBazaSQLite());
}

TEST_F(LocalDatabase, SnapshotIsAConsistentCopyInANewPrivateFile)
{
    ASSERT_TRUE(Connect());
    // A file planted under the database's own name, open to everybody, as
    // another user could leave one in a shared folder: it receives nothing.
    const QString folder = DataRoot5();
    const QString planted = folder + QFileInfo(DatabaseFile()).fileName();
    {
        QFile file(planted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setPermissions(QFileDevice::Permissions(0x6666)));
    }
    Module->ucVL.ExecSQL("INSERT INTO Valuta (Denumire, Valoare, Ordine) VALUES (?, ?, ?)", {"EUR", 4.97, 1});
    Module->ucVL.StartTransaction();
    Module->ucVL.ExecSQL("INSERT INTO Valuta (Denumire, Valoare, Ordine) VALUES (?, ?, ?)", {"USD", 4.5, 2});
    const QString snapshot = Module->SnapshotBazaSQLite(folder);
    const QString second = Module->SnapshotBazaSQLite(folder);
    Module->ucVL.Rollback();

    EXPECT_EQ(QFileInfo(snapshot).absoluteDir(), QDir(folder));
    EXPECT_NE(snapshot, planted);
    EXPECT_NE(snapshot, second) << "two backups never share a copy";
    EXPECT_TRUE(QFileInfo(snapshot).fileName().startsWith(PrefixCopieBazaSQLite));
    EXPECT_EQ(QFile::permissions(snapshot) & 0x0077, 0) << "only its owner may read the copy";
    EXPECT_EQ(QFileInfo(planted).size(), 0);
    std::unique_ptr<TSqlConnection> copy = Open(snapshot);
    EXPECT_EQ(copy->ExecScalar("SELECT COUNT(*) FROM Valuta").toInt(), 1); // the open transaction is not in it
    EXPECT_EQ(copy->TableNames().size(), 13);
    copy.reset();
    EXPECT_TRUE(QFile::remove(snapshot));
    EXPECT_TRUE(QFile::remove(second));
}

TEST_F(LocalDatabase, ASnapshotThatFillsTheDiskLeavesNothingAndSaysWhy)
{
    FillStockAndDamage("StocGeam", 0, 0);
    ASSERT_TRUE(Connect());
    const QString folder = DataRoot5();
    const QStringList before = QDir(folder).entryList(QDir::Files);
    try {
        const vitralo::testing::TFileSizeLimit limit(16 * 1024);
        Module->SnapshotBazaSQLite(folder);
        ADD_FAILURE() << "a copy was made on a full disk";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().startsWith("Copia bazei de date nu poate fi creată în " + folder + ": "))
            << error.Message().toStdString();
        // A size limit reaches SQLite as a failed write, a full disk as a full one.
        EXPECT_TRUE(error.Message().contains("eroare de citire sau scriere pe disc") ||
            error.Message().contains("discul este plin"))
            << error.Message().toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
}

TEST_F(LocalDatabase, TableCacheIsReadAgainOnlyAfterTenMinutesAndANewDay)
{
    FakeClock clock;
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(Module->TabelaExista("comneexec"));
    EXPECT_FALSE(Module->TabelaExista(""));
    Module->ucVL.ExecSQL("CREATE TABLE Extra (A INTEGER)");
    EXPECT_FALSE(Module->TabelaExista("Extra"));
    clock.Advance(599 * 1000);
    EXPECT_FALSE(Module->TabelaExista("Extra"));
    clock.Advance(2 * 1000);
    // ten minutes passed but it is still the same day (unless it is the first of a month)
    EXPECT_EQ(Module->TabelaExista("Extra"), QDate::currentDate().day() == 1);
}

TEST_F(LocalDatabase, AutoIncrementFixRebuildsOldKeysAndKeepsItsMarkerUntilItWorks)
{
    {
        QDir().mkpath(DataDir5());
        std::unique_ptr<TSqlConnection> old = Open(DatabaseFile());
        old->ExecSQL("CREATE TABLE StocGeam (ID INTEGER PRIMARY KEY, Cod VARCHAR(30), X INTEGER)");
        old->ExecSQL("INSERT INTO StocGeam (ID, Cod, X) VALUES (5, '4F', 100)");
        // a view in the way makes the first rebuild fail
        old->ExecSQL("CREATE VIEW StocGeam_temp AS SELECT 1 AS A");
    }
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Module->Setari()->ReadValInt("BazaDate", "AutoIncFixSQLite", 0), 0);
    EXPECT_EQ(Module->Setari()->ReadValInt("BazaDate", "Versiune", -1), 4);
    EXPECT_FALSE(Module->ucVL.TableColumns("StocGeam")[0].AutoIncrement);
    EXPECT_EQ(Module->ucVL.TableColumns("ComNeexec")[0].FieldType, ftAutoInc); // rolled back with the rest
    Module->ucVL.ExecSQL("DROP VIEW StocGeam_temp");
    Module.reset();

    ASSERT_TRUE(Connect());
    EXPECT_EQ(Module->Setari()->ReadValInt("BazaDate", "AutoIncFixSQLite", -1), 1);
    const std::vector<TSqlColumnInfo> columns = Module->ucVL.TableColumns("StocGeam");
    EXPECT_TRUE(columns[0].AutoIncrement);
    EXPECT_EQ(columns.size(), 12u);
    EXPECT_EQ(Module->ucVL.ExecScalar("SELECT Cod || X FROM StocGeam WHERE ID = 5").toString(), "4F100");
    Module->ucVL.ExecSQL("INSERT INTO StocGeam (Cod) VALUES (?)", {"6F"});
    EXPECT_EQ(Module->ucVL.ExecScalar("SELECT MAX(ID) FROM StocGeam").toInt(), 6);
}

} // namespace

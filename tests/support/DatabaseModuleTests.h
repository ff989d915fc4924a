#pragma once
// Test bodies of the SQL data module and the schema upgrades, shared by the
// sqlite, pg and mariadb test programs of the area "datamodule".

#include "DataModuleFixture.h"
#include "ScriptedUi.h"
#include "platform/ini/MemIniFile.h"
#include "platform/protect/DPAPI.h"
#include "shared/product/DataFolders.h"

#include <QDir>

namespace vitralo::testing {

class DataModuleTest : public DataModuleFixture { };

TEST_P(DataModuleTest, FreshDatabaseGetsTablesMarkersAndOpenQueries)
{
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Module->ucVL.ProviderName, Db().Provider());
    EXPECT_EQ(Module->ucVL.TableNames().size(), 13);
    EXPECT_EQ(Marker("Versiune"), 4);
    EXPECT_EQ(Marker("AutoIncFixSQLite"), 1);
    EXPECT_TRUE(Module->uqComNeexec.Active());
    EXPECT_TRUE(Module->uqDimNeexec.Active());
    EXPECT_EQ(Module->SQL_NOW(), IsSQLite() ? "DATETIME()" : "NOW()");
    if (IsPostgreSQL()) {
        EXPECT_EQ(Module->ucVL.ExecScalar("SELECT current_schema()").toString(), "vitralo");
    }
    EXPECT_EQ(Module->CaleBazaSQLite().isEmpty(), !IsSQLite());
    // the server's clock agrees with ours within a minute
    EXPECT_NEAR(Module->DataDePeServer(), Now(), 60.0 / 86400);
}

TEST_P(DataModuleTest, TheQueriesWriteWithTheSystemsColumnNames)
{
    ASSERT_TRUE(Connect());
    TSqlQuery& orders = Module->uqComNeexec;
    orders.Append();
    orders.FieldByName("Fisier").SetAsString("Comanda 1");
    orders.FieldByName("DataCreare").SetValue(QDate(2025, 3, 4));
    orders.Post();
    EXPECT_EQ(orders.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(orders.Fields(0).FieldName(), "ID");
    EXPECT_EQ(orders.FieldByName("datacreare").FieldName(), "DataCreare");
    Module->uqMinData.SetSQL("SELECT MIN(DataCreare) AS D FROM ComNeexec");
    Module->uqMinData.Open();
    EXPECT_EQ(Module->uqMinData.FieldByName("D").Value().toDate(), QDate(2025, 3, 4));
}

TEST_P(DataModuleTest, PreviousVersionIsUpgradedWithItsDataKept)
{
    {
        std::unique_ptr<TSqlConnection> direct = Direct();
        const QString id = IsSQLite() ? "INTEGER PRIMARY KEY AUTOINCREMENT"
            : IsPostgreSQL()          ? "BIGSERIAL"
                                      : "BIGINT AUTO_INCREMENT";
        const QString utf8 = IsMySQL() ? " CHARACTER SET utf8" : "";
        direct->ExecSQL(
            QString("CREATE TABLE DimExec (ID %1, IDCom BIGINT, CodGeam1 VARCHAR(20)%2, CodGeam2 "
                    "VARCHAR(20)%2, CodGeam3 VARCHAR(20)%2, CodDist1 VARCHAR(20)%2, CodDist2 VARCHAR(20)%2%3)")
                .arg(id, utf8, IsSQLite() ? "" : ", PRIMARY KEY (ID)"));
        for (int i = 1; i <= 3; ++i)
            direct->ExecSQL(
                "INSERT INTO DimExec (IDCom, CodGeam1, CodDist2) VALUES (?, ?, ?)", {i, QString("G%1-ăș").arg(i), "D"});
        direct->ExecSQL("DELETE FROM DimExec WHERE ID = 3");
    }
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Marker("Versiune"), 4);
    for (const TSqlColumnInfo& column : Module->ucVL.TableColumns("DimExec")) {
        if (column.Name.startsWith("CodGeam", Qt::CaseInsensitive) ||
            column.Name.startsWith("CodDist", Qt::CaseInsensitive)) {
            EXPECT_EQ(column.Size, 30) << column.Name.toStdString();
        }
    }
    QSqlQuery rows = Module->ucVL.Execute("SELECT IDCom, CodGeam1, CodDist2 FROM DimExec ORDER BY ID");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(1).toString(), "G1-ăș");
    EXPECT_EQ(rows.value(2).toString(), "D");
    ASSERT_TRUE(rows.next());
    EXPECT_FALSE(rows.next());
    rows = QSqlQuery();
    // the deleted highest key is not handed out again
    Module->ucVL.ExecSQL("INSERT INTO DimExec (IDCom) VALUES (?)", {9});
    EXPECT_EQ(Module->ucVL.ExecScalar("SELECT MAX(ID) FROM DimExec").toInt(), 4);
}

TEST_P(DataModuleTest, SettingsStoreReadsDefaultsWritesOnlyChangesAndDeletes)
{
    ASSERT_TRUE(Connect());
    TSetariDateCDS& settings = *Module->Setari();
    int posts = 0;
    Module->uqSetari.AfterPost = [&](TDataSet&) { ++posts; };
    EXPECT_EQ(settings.ReadValStr("Test", "Nume", "implicit"), "implicit");
    settings.WriteValStr("Test", "Nume", "Vitralo ăîșț");
    settings.WriteValStr("Test", "Nume", "Vitralo ăîșț");
    settings.WriteValFloat("Test", "Cota", 1.0);
    settings.WriteValFloat("Test", "Cota", 1.000000001);
    settings.WriteValBool("Test", "Activ", false);
    settings.WriteValBool("Test", "Activ", false);
    EXPECT_EQ(posts, 3);
    settings.WriteValFloat("Test", "Cota", 1.00000002);
    settings.WriteValBool("Test", "Activ", true);
    settings.WriteValInt("Test", "Numar", 7);
    settings.WriteValBlob("Test", "Bytes", QByteArray("\x00\x01\xff", 3));
    settings.WriteValAnsiStr("Test", "Ansi", "abc");
    settings.WriteValInt("Alta", "Numar", 8);
    EXPECT_EQ(posts, 9);

    // what reached the server reads back through a fresh query
    settings.ReimprospateazaDacaEstePeServer();
    EXPECT_EQ(settings.ReadValStr("Test", "Nume", ""), "Vitralo ăîșț");
    EXPECT_NEAR(settings.ReadValFloat("Test", "Cota", 0), 1.00000002, 1e-6);
    EXPECT_TRUE(settings.ReadValBool("Test", "Activ", false));
    EXPECT_EQ(settings.ReadValInt("Test", "Numar", 0), 7);
    EXPECT_EQ(settings.ReadValBlobAsBytes("Test", "Bytes", {}), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(settings.ReadValAnsiStr("Test", "Ansi", {}), "abc");
    // letter case of the key differs: found by the second search
    EXPECT_EQ(settings.ReadValInt("TEST", "numar", 0), 7);

    settings.DeleteVals("test", "");
    settings.ReimprospateazaDacaEstePeServer();
    EXPECT_EQ(settings.ReadValInt("Test", "Numar", 0), 0);
    EXPECT_EQ(settings.ReadValInt("Alta", "Numar", 0), 8);
    EXPECT_EQ(settings.ReadValInt("BazaDate", "Versiune", 0), 4);
}

TEST_P(DataModuleTest, LostServerConnectionIsAnsweredWithRetryOrCancel)
{
    if (IsSQLite())
        GTEST_SKIP() << "a local file has no connection to lose";
    ASSERT_TRUE(Connect());
    auto killSession = [&] {
        const qint64 id =
            Module->ucVL.ExecScalar(IsPostgreSQL() ? "SELECT pg_backend_pid()" : "SELECT CONNECTION_ID()").toLongLong();
        std::unique_ptr<TSqlConnection> admin = Direct();
        if (IsPostgreSQL())
            admin->ExecSQL("SELECT pg_terminate_backend(?)", {id});
        else
            admin->ExecSQL("KILL " + QString::number(id));
    };
    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::OK).Answer(TMsgResult::Cancel);
    killSession();
    Module->uqStocGeam.Close();
    Module->uqStocGeam.Open(); // asked, reconnected, run again
    EXPECT_EQ(prompt.Messages(), QStringList({"Eroare de comunicare cu server-ul!\r\nSe va încerca reconectarea."}));
    if (IsPostgreSQL()) {
        EXPECT_EQ(Module->ucVL.ExecScalar("SELECT current_schema()").toString(), "vitralo");
    }
    killSession();
    Module->uqStocGeam.Close();
    EXPECT_THROW(Module->uqStocGeam.Open(), ESqlError);
    EXPECT_EQ(prompt.Messages().size(), 2);
}

TEST_P(DataModuleTest, CancelledConnectionGivesFalse)
{
    if (IsSQLite())
        GTEST_SKIP() << "the local file is covered by the repair tests";
    TMemIniFile ini(DataRoot5() + "Local.INI");
    ini.WriteInteger(LocalIniSection, "PortNum", 1); // nothing listens there
    ini.UpdateFile();
    ScriptedUserPrompt prompt;
    prompt.Answer(TMsgResult::OK).Answer(TMsgResult::Cancel);
    EXPECT_FALSE(Connect());
    ASSERT_EQ(prompt.Messages().size(), 2);
    EXPECT_TRUE(
        prompt.Messages()[1].endsWith(QString("\r\n\r\nEroare de conectare la %1:\"%2\".\"%3\". Încercați din nou?")
                                          .arg(Db().Provider(), Db().Address().Host, Db().Name())))
        << prompt.Messages()[1].toStdString();
    EXPECT_EQ(Module->Setari(), nullptr);
}

} // namespace vitralo::testing

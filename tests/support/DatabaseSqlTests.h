#pragma once
// Test bodies of the SQL connection and dialect functions, shared by the
// sqlite, pg and mariadb test programs of the area "sql".

#include "DatabaseFixture.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/sql/SqlColumnChange.h"
#include "shared/sql/SqlIndexes.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace vitralo::testing {

class SqlConnectionTest : public DatabaseTest {
protected:
    void CreateSample()
    {
        Conn().ExecSQL(
            QStringLiteral("CREATE TABLE Sample (ID INTEGER NOT NULL, Nume VARCHAR(60)%1, Zi DATE, "
                           "Moment %2, CONSTRAINT Sample_pkey PRIMARY KEY (ID))")
                .arg(IsMySQL() ? " CHARACTER SET utf8" : "", IsPostgreSQL() ? "TIMESTAMP WITH TIME ZONE" : "DATETIME"));
    }
    int Count(const QString& table)
    {
        return Conn().ExecScalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // Ends the test connection's session from another connection: the connection is lost.
    void KillSession()
    {
        const qint64 id = SessionId(Conn()).toLongLong();
        std::unique_ptr<TSqlConnection> admin = Db().NewConnection();
        admin->Connect();
        if (IsPostgreSQL())
            admin->ExecSQL(QStringLiteral("SELECT pg_terminate_backend(?)"), {id});
        else
            admin->ExecSQL(QStringLiteral("KILL ") + QString::number(id));
    }
};

TEST_P(SqlConnectionTest, ValuesTravelBoundAndComeBackUnchanged)
{
    CreateSample();
    const QString tricky = QStringLiteral("O'Brien; DROP TABLE Sample -- ăîșț");
    Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID, Nume, Zi, Moment) VALUES (?, ?, ?, ?)"),
        {1, tricky, QDate(2024, 2, 29), QDateTime(QDate(2024, 3, 1), QTime(13, 14, 15))});
    QSqlQuery query = Conn().Execute(QStringLiteral("SELECT Nume, Zi, Moment FROM Sample WHERE Nume = ?"), {tricky});
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), tricky);
    EXPECT_EQ(query.value(1).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(query.value(2).toDateTime().toLocalTime(), QDateTime(QDate(2024, 3, 1), QTime(13, 14, 15)));
    if (IsSQLite()) {
        // SQLite keeps dates as texts of a fixed form.
        EXPECT_EQ(Conn().ExecScalar(QStringLiteral("SELECT Zi || '|' || Moment FROM Sample")).toString(),
            "2024-02-29|2024-03-01 13:14:15");
    }
}

TEST_P(SqlConnectionTest, KeyViolationIsRecognisedAndOtherFailuresAreNot)
{
    CreateSample();
    Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID, Nume) VALUES (?, ?)"), {1, QStringLiteral("a")});
    try {
        Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID, Nume) VALUES (?, ?)"), {1, QStringLiteral("b")});
        FAIL() << "duplicate key accepted";
    } catch (const ESqlError& error) {
        EXPECT_TRUE(error.IsKeyViolation()) << error.NativeCode().toStdString() << " " << error.what();
    }
    Conn().ExecSQL(QStringLiteral("CREATE TABLE Strict (Cod VARCHAR(5) NOT NULL)"));
    try {
        Conn().ExecSQL(QStringLiteral("INSERT INTO Strict (Cod) VALUES (?)"), {QVariant()});
        FAIL() << "null accepted";
    } catch (const ESqlError& error) {
        EXPECT_EQ(error.Failure(), TSqlFailure::Other) << error.NativeCode().toStdString();
        EXPECT_FALSE(error.Message().isEmpty());
    }
}

TEST_P(SqlConnectionTest, FailureInsideATransactionIsNotTakenForALostConnection)
{
    CreateSample();
    Conn().ExecSQL(QStringLiteral("CREATE TABLE Strict (Cod VARCHAR(5) NOT NULL)"));
    int asked = 0;
    Conn().OnConnectionLost = [&](const ESqlError&) { return ++asked, true; };
    TSqlTransaction transaction(Conn());
    Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID) VALUES (?)"), {1});
    try {
        Conn().ExecSQL(QStringLiteral("INSERT INTO Strict (Cod) VALUES (?)"), {QVariant()});
        FAIL() << "null accepted";
    } catch (const ESqlError& error) {
        EXPECT_EQ(error.Failure(), TSqlFailure::Other) << error.what();
    }
    try {
        Conn().ExecSQL(QStringLiteral("SELEC nonsense"));
        FAIL() << "nonsense accepted";
    } catch (const ESqlError& error) {
        EXPECT_EQ(error.Failure(), TSqlFailure::Other) << error.what();
    }
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(Conn().InTransaction());
}

TEST_P(SqlConnectionTest, NestedLevelsAreSavepointsAndRollBackAlone)
{
    CreateSample();
    {
        TSqlTransaction outer(Conn());
        Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID) VALUES (?)"), {1});
        {
            TSqlTransaction inner(Conn());
            Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID) VALUES (?)"), {2});
        } // rolled back
        EXPECT_EQ(Conn().TransactionDepth(), 1);
        outer.Commit();
    }
    EXPECT_EQ(Count("Sample"), 1);
    {
        TSqlTransaction outer(Conn());
        Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID) VALUES (?)"), {3});
    }
    EXPECT_FALSE(Conn().InTransaction());
    EXPECT_EQ(Count("Sample"), 1);
}

TEST_P(SqlConnectionTest, IndexesAreCreatedOnceListedAndReplaced)
{
    CreateSample();
    const TServerKind kind = Conn().ServerKind();
    EXPECT_FALSE(TableIndexExists(Conn(), "Sample", "Nume"));
    EXPECT_TRUE(CreateTableIndex(kind, Conn(), "Sample", "Nume", "Nume", false));
    EXPECT_TRUE(TableIndexExists(Conn(), "Sample", "Nume"));
    EXPECT_TRUE(TableIndexExists(Conn(), "sample", "NUME"));
    EXPECT_FALSE(CreateTableIndex(kind, Conn(), "Sample", "Nume", "Nume", false));
    EXPECT_TRUE(CreateTableIndex(kind, Conn(), "Sample", "Nume", "Nume,Zi", false, nullptr, true));
    QStringList indexes;
    ListTableIndexes(Conn(), "Sample", indexes);
    EXPECT_TRUE(indexes.contains(StoredIndexName(kind, "Sample", "Nume"), Qt::CaseInsensitive))
        << indexes.join(",").toStdString();
    // a list handed in is used as it is
    const QStringList none;
    EXPECT_FALSE(TableIndexExists(Conn(), "Sample", "Nume", &none));
}

TEST_P(SqlConnectionTest, TableNamesAndColumnsComeFromTheServer)
{
    CreateSample();
    EXPECT_TRUE(Conn().TableNames().contains("Sample", Qt::CaseInsensitive));
    const std::vector<TSqlColumnInfo> columns = Conn().TableColumns("Sample");
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[1].Name.toLower(), "nume");
    EXPECT_EQ(columns[1].FieldType, ftWideString);
    EXPECT_EQ(columns[1].Size, 60);
    EXPECT_EQ(columns[2].FieldType, ftDate);
    EXPECT_EQ(columns[3].FieldType, ftDateTime);
    EXPECT_TRUE(Conn().TableColumns("Missing").empty());
}

TEST_P(SqlConnectionTest, LostConnectionIsAnsweredWithRetryOrCancel)
{
    if (IsSQLite())
        GTEST_SKIP() << "a local file has no connection to lose";
    int asked = 0;
    bool answer = true;
    Conn().OnConnectionLost = [&](const ESqlError& error) {
        EXPECT_TRUE(error.IsConnectionLost());
        ++asked;
        return answer;
    };
    KillSession();
    EXPECT_EQ(Conn().ExecScalar(QStringLiteral("SELECT 41 + 1")).toInt(), 42); // reconnected and run again
    EXPECT_EQ(asked, 1);

    answer = false;
    KillSession();
    try {
        Conn().ExecScalar(QStringLiteral("SELECT 1"));
        FAIL() << "cancel must raise";
    } catch (const ESqlError& error) {
        EXPECT_TRUE(error.IsConnectionLost());
    }
    EXPECT_EQ(asked, 2);

    // inside a transaction the statement is not run again after reconnecting
    answer = true;
    Conn().Reconnect();
    CreateSample();
    Conn().StartTransaction();
    Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID) VALUES (?)"), {1});
    KillSession();
    EXPECT_THROW(Conn().ExecSQL(QStringLiteral("INSERT INTO Sample (ID) VALUES (?)"), {2}), ESqlError);
    EXPECT_FALSE(Conn().InTransaction());
    EXPECT_EQ(Count("Sample"), 0);
}

TEST_P(SqlConnectionTest, ColumnChangesRunTheServersAlterForms)
{
    CreateSample();
    Conn().ExecSQL("INSERT INTO Sample (ID, Nume) VALUES (?, ?)", {1, QStringLiteral("păstrat")});
    QStringList statements;
    Conn().Monitor = [&](const QString& sql) {
        if (sql.startsWith("ALTER") || sql.startsWith("CREATE") || sql.startsWith("INSERT") || sql.startsWith("DROP"))
            statements << sql;
    };
    TSqlQuery query(&Conn());
    query.SetSQL("SELECT * FROM Sample WHERE 1=2");
    query.Open();
    const TServerKind kind = Conn().ServerKind();
    const TTableBuilder builder = [](const QString& table, TServerKind, TSqlConnection& connection, int kind) {
        if (kind != 2)
            connection.ExecSQL("CREATE TABLE " + table +
                " (ID INTEGER NOT NULL, Nume VARCHAR(80), Zi DATE, Moment "
                "DATETIME, PRIMARY KEY (ID))");
    };
    // no change needed: nothing runs
    EXPECT_FALSE(ModifyFieldOnlyToSQL(
        &query, kind, Conn(), "Sample", "Nume", ftWideString, true, 60, false, false, "", builder, false, 2));
    EXPECT_TRUE(ModifyFieldOnlyToSQL(
        &query, kind, Conn(), "Sample", "Nume", ftWideString, true, 80, true, true, "x", builder, false, 2));
    if (IsMySQL()) {
        EXPECT_EQ(statements,
            QStringList({"ALTER TABLE Sample MODIFY Nume VARCHAR(80) CHARACTER SET utf8 NOT NULL "
                         "DEFAULT 'x'"}));
    } else if (IsPostgreSQL()) {
        EXPECT_EQ(statements,
            QStringList({"ALTER TABLE Sample ALTER COLUMN Nume TYPE VARCHAR(80)",
                "ALTER TABLE Sample ALTER COLUMN Nume SET NOT NULL",
                "ALTER TABLE Sample ALTER COLUMN Nume SET DEFAULT 'x'"}));
    } else {
        EXPECT_EQ(statements,
            QStringList({"DROP TABLE IF EXISTS Sample_temp",
                "CREATE TABLE Sample_temp (ID INTEGER NOT NULL, Nume VARCHAR(80), Zi DATE, "
                "Moment DATETIME, PRIMARY KEY (ID))",
                "INSERT INTO Sample_temp (ID,Nume,Zi,Moment) SELECT ID,Nume,Zi,Moment FROM Sample", "DROP TABLE Sample",
                "ALTER TABLE Sample_temp RENAME TO Sample"}));
        EXPECT_TRUE(query.Active()); // reopened on the new structure
        EXPECT_THROW(ModifyFieldOnlyToSQL(&query, kind, Conn(), "Sample", "Nume", ftWideString, true, 90, false, false,
                         "", nullptr, false, 2),
            EDatabaseError);
    }
    EXPECT_EQ(Conn().TableColumns("Sample")[1].Size, 80);
    EXPECT_EQ(Conn().ExecScalar("SELECT Nume FROM Sample").toString(), QStringLiteral("păstrat"));
}

} // namespace vitralo::testing

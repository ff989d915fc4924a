#pragma once
// Test bodies of the SQL dataset, shared by the sqlite, pg and mariadb test
// programs of the area "sql".

#include "DatabaseFixture.h"
#include "LockWait.h"
#include "PostOutcome.h"
#include "platform/dataset/FieldValue.h"
#include "platform/numerics/DateTime.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/data/DataSetUtils.h"
#include "shared/sql/SqlColumnTypes.h"

#include <chrono>
#include <future>

namespace vitralo::testing {

class SqlQueryTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString key = IsSQLite() ? "INTEGER PRIMARY KEY AUTOINCREMENT"
            : IsPostgreSQL()           ? "BIGSERIAL PRIMARY KEY"
                                       : "BIGINT AUTO_INCREMENT PRIMARY KEY";
        Conn().ExecSQL(
            QStringLiteral("CREATE TABLE Stoc (ID %1, Cod VARCHAR(10)%2 NOT NULL, X INTEGER, Pret %3, "
                           "Zi DATE, Nota TEXT%2)")
                .arg(key, IsMySQL() ? " CHARACTER SET utf8" : "", IsPostgreSQL() ? "DOUBLE PRECISION" : "REAL"));
        Conn().ExecSQL("CREATE UNIQUE INDEX Stoc_Cod ON Stoc (Cod)");
        Conn().AddColumnSpellings({"ID", "Cod", "X", "Pret", "Zi", "Nota"});
        Conn().ExecSQL(
            "INSERT INTO Stoc (Cod, X, Pret, Zi) VALUES (?, ?, ?, ?)", {"4F", 3210, 12.5, QDate(2024, 1, 31)});
        Conn().ExecSQL("INSERT INTO Stoc (Cod, X) VALUES (?, ?)", {"6F", 2000});
        Query = std::make_unique<TSqlQuery>(&Conn(), "uqStoc");
        Query->SetSQL("SELECT * FROM Stoc");
        Query->KeyFields = "ID";
    }
    void TearDown() override
    {
        Query.reset();
        DatabaseTest::TearDown();
    }
    int Count(const QString& where = "1=1")
    {
        return Conn().ExecScalar("SELECT COUNT(*) FROM Stoc WHERE " + where).toInt();
    }
    // A second workstation on the same database.
    std::unique_ptr<TSqlConnection> OtherWorkstation()
    {
        std::unique_ptr<TSqlConnection> connection = Db().NewConnection();
        connection->Connect();
        return connection;
    }
    // Whether the current record shows every field as a query opened now reads it.
    static ::testing::AssertionResult ShownAsStored(TSqlQuery& query, const QString& table)
    {
        TSqlQuery now(query.Connection());
        now.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(table));
        now.Params = {query.FieldByName("ID").Value()};
        now.Open();
        if (now.RecordCount() != 1)
            return ::testing::AssertionFailure() << "the row is not stored";
        for (int i = 0; i < now.FieldCount(); ++i) {
            const TField& stored = now.Fields(i);
            const TField& shown = query.FieldByName(stored.FieldName());
            if (CompareFieldValues(stored.Value(), shown.Value()) != 0)
                return ::testing::AssertionFailure()
                    << stored.FieldName().toStdString() << " shows " << shown.AsString().toStdString() << ", stored "
                    << stored.AsString().toStdString();
        }
        return ::testing::AssertionSuccess();
    }
    std::unique_ptr<TSqlQuery> Query;
};

TEST_P(SqlQueryTest, OpenReadsEveryRowWithTypesSizesAndTheSystemsSpelling)
{
    Query->SetIndexFieldNames("ID");
    Query->Open();
    ASSERT_EQ(Query->RecordCount(), 2);
    EXPECT_EQ(Query->Fields(0).FieldName(), "ID");
    EXPECT_EQ(Query->Fields(0).DataType(), ftAutoInc);
    EXPECT_EQ(Query->FieldByName("cod").FieldName(), "Cod");
    EXPECT_EQ(Query->FieldByName("Cod").DataType(), ftWideString);
    EXPECT_EQ(Query->FieldByName("Cod").Size(), 10);
    EXPECT_EQ(Query->FieldByName("Zi").DataType(), ftDate);
    EXPECT_EQ(Query->FieldByName("Zi").Value().toDate(), QDate(2024, 1, 31));
    EXPECT_DOUBLE_EQ(Query->FieldByName("Pret").AsFloat(), 12.5);
    EXPECT_EQ(Query->FieldByName("X").AsInteger(), 3210);
    Query->Next();
    EXPECT_TRUE(Query->FieldByName("Pret").IsNull());
    EXPECT_TRUE(Query->FieldByName("Zi").IsNull());
}

TEST_P(SqlQueryTest, ParametersAreBoundByNameOrPosition)
{
    Query->SetSQL("SELECT * FROM Stoc WHERE Cod = :Cod AND X > ? AND Cod <> ':nu'");
    Query->SetParam("cod", "6F");
    Query->Params = {100};
    Query->Open();
    ASSERT_EQ(Query->RecordCount(), 1);
    EXPECT_EQ(Query->FieldByName("X").AsInteger(), 2000);
    Query->Close();
    Query->SetSQL("SELECT * FROM Stoc WHERE Cod = :Lipsa");
    EXPECT_THROW(Query->Open(), EDatabaseError);
}

TEST_P(SqlQueryTest, NumberedParametersStandBesideNamedOnes)
{
    struct Case {
        const char* sql;
        QVariantList positional;
        QVariantMap named;
        int rows;
    } cases[] = {
        {"SELECT * FROM Stoc WHERE Cod = :1 AND X > :2", {"6F", 100}, {}, 1},
        {"SELECT * FROM Stoc WHERE X > :2 AND Cod = :1", {"4F", 3000}, {}, 1}, // by number, not by order
        {"SELECT * FROM Stoc WHERE Cod = :1 AND X >= :Min", {}, {{"1", "4F"}, {"Min", 3210}}, 1},
        {"SELECT * FROM Stoc WHERE (Cod = :1 OR Cod = :1) AND Cod <> ':2'", {"6F"}, {}, 1},
    };
    for (const Case& c : cases) {
        TSqlQuery q(&Conn());
        q.SetSQL(QString::fromLatin1(c.sql));
        q.Params = c.positional;
        for (auto it = c.named.begin(); it != c.named.end(); ++it)
            q.SetParam(it.key(), it.value());
        q.Open();
        EXPECT_EQ(q.RecordCount(), c.rows) << c.sql;
    }
    TSqlQuery missing(&Conn());
    missing.SetSQL("SELECT * FROM Stoc WHERE Cod = :3");
    missing.Params = {"4F"};
    EXPECT_THROW(missing.Open(), EDatabaseError);
}

TEST_P(SqlQueryTest, DateTimeValuesAreBoundAsDates)
{
    TSqlQuery q(&Conn());
    q.SetSQL("SELECT Cod FROM Stoc WHERE Zi = :Zi");
    q.SetParamAsDateTime("Zi", EncodeDate(2024, 1, 31));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1) << "a whole day matches a DATE column";
    EXPECT_EQ(q.Fields(0).AsString(), "4F");
    EXPECT_EQ(q.Param("Zi").typeId(), QMetaType::QDate);
    q.SetParamAsDateTime("Zi", EncodeDate(2024, 1, 31) + 0.5);
    EXPECT_EQ(q.Param("Zi").toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(12, 0))) << "a time of day is kept";

    TSqlQuery w(&Conn());
    w.SetSQL("UPDATE Stoc SET Zi = :Zi WHERE Cod = :1");
    w.SetParamAsDateTime("Zi", EncodeDate(2025, 12, 24));
    w.Params = {"6F"};
    w.ExecSQL();
    EXPECT_EQ(Count("Zi = '2025-12-24'"), 1);
}

TEST_P(SqlQueryTest, ARollbackLeavesTheQueryShowingTheServersRows)
{
    Query->SetIndexFieldNames("Cod");
    Query->Open();
    {
        TSqlTransaction transaction(Conn());
        Query->Append();
        Query->FieldByName("Cod").SetAsString("9F");
        Query->Post();
        ASSERT_TRUE(Query->Locate("Cod", "4F"));
        Query->Edit();
        Query->FieldByName("X").SetAsInteger(1);
        Query->Post();
        ASSERT_TRUE(Query->Locate("Cod", "6F"));
        Query->Delete();
        EXPECT_EQ(Query->RecordCount(), 2);
    } // rolled back
    EXPECT_EQ(Count(), 2);
    ASSERT_EQ(Query->RecordCount(), 2);
    EXPECT_FALSE(Query->Locate("Cod", "9F"));
    ASSERT_TRUE(Query->Locate("Cod", "4F"));
    EXPECT_EQ(Query->FieldByName("X").AsInteger(), 3210);
    EXPECT_TRUE(Query->Locate("Cod", "6F"));

    // What a committed transaction posted stays, whatever a later transaction does.
    {
        TSqlTransaction transaction(Conn());
        Query->Edit();
        Query->FieldByName("X").SetAsInteger(7);
        Query->Post();
        transaction.Commit();
    }
    {
        TSqlTransaction transaction(Conn());
    }
    EXPECT_EQ(Query->FieldByName("X").AsInteger(), 7);
    EXPECT_EQ(Count("X = 7"), 1);
}

TEST_P(SqlQueryTest, ExplicitKeysThroughAnyPathKeepTheGeneratorAhead)
{
    Conn().ExecSQL("INSERT INTO Stoc (ID, Cod) VALUES (?, ?)", {40, "A"});
    Conn().ExecSQL("INSERT INTO Stoc (Cod) VALUES (?)", {"B"});
    EXPECT_EQ(Conn().ExecScalar("SELECT ID FROM Stoc WHERE Cod = 'B'").toInt(), 41);
    // Deleting the largest keys does not hand them out again.
    Conn().ExecSQL("DELETE FROM Stoc WHERE ID >= 40");
    Conn().ExecSQL("INSERT INTO Stoc (ID, Cod) VALUES (?, ?)", {5, "C"});
    Query->Open();
    Query->Append();
    Query->FieldByName("Cod").SetAsString("D");
    Query->Post();
    EXPECT_GT(Query->FieldByName("ID").AsInteger(), 5);
    EXPECT_EQ(Count(), 4);
}

TEST_P(SqlQueryTest, PostsAreWrittenBackByKeyAndInsertsLearnTheirKey)
{
    Query->Open();
    Query->Append();
    Query->FieldByName("Cod").SetAsString("8F");
    Query->FieldByName("X").SetAsInteger(1500);
    Query->FieldByName("Zi").SetValue(QDate(2025, 6, 1));
    Query->Post();
    EXPECT_EQ(Query->FieldByName("ID").AsInteger(), 3);
    EXPECT_EQ(Count("Cod = '8F' AND X = 1500"), 1);

    ASSERT_TRUE(Query->Locate("Cod", "4F"));
    Query->Edit();
    Query->FieldByName("X").SetAsInteger(3000);
    Query->FieldByName("Nota").SetAsString("O'Neil");
    Query->Post();
    EXPECT_EQ(Count("ID = 1 AND X = 3000 AND Nota = 'O''Neil'"), 1);

    ASSERT_TRUE(Query->Locate("Cod", "6F"));
    Query->Delete();
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("Cod = '6F'"), 0);
}

TEST_P(SqlQueryTest, ExplicitKeysMoveTheGeneratorOn)
{
    Query->Open();
    Query->Append();
    Query->FieldByName("ID").SetAsInteger(50);
    Query->FieldByName("Cod").SetAsString("A");
    Query->Post();
    Query->Append();
    Query->FieldByName("Cod").SetAsString("B");
    Query->Post();
    EXPECT_EQ(Query->FieldByName("ID").AsInteger(), 51);
}

TEST_P(SqlQueryTest, KeyViolationsAreRecognisedAndOtherFailuresPassUnchanged)
{
    Query->Open();
    Query->Append();
    Query->FieldByName("Cod").SetAsString("4F");
    try {
        Query->Post();
        FAIL() << "duplicate accepted";
    } catch (const std::exception& error) {
        EXPECT_TRUE(Query->IsKeyViolation(error)) << error.what();
    }
    EXPECT_EQ(Query->State(), dsInsert);
    Query->FieldByName("Cod").Clear();
    try {
        Query->Post();
        FAIL() << "null accepted";
    } catch (const std::exception& error) {
        EXPECT_FALSE(Query->IsKeyViolation(error)) << error.what();
        EXPECT_NE(QString::fromUtf8(error.what()), "Key violation.");
    }
    Query->Cancel();
    EXPECT_EQ(Count(), 2);
}

TEST_P(SqlQueryTest, RefreshReadsTheServerAgainAndStaysOnTheRecord)
{
    Query->SetIndexFieldNames("Cod");
    Query->Open();
    ASSERT_TRUE(Query->Locate("Cod", "6F"));
    Conn().ExecSQL("UPDATE Stoc SET X = ? WHERE Cod = ?", {2500, "6F"});
    Conn().ExecSQL("INSERT INTO Stoc (Cod) VALUES (?)", {"5F"});
    Query->Refresh();
    EXPECT_EQ(Query->RecordCount(), 3);
    EXPECT_EQ(Query->FieldByName("Cod").AsString(), "6F");
    EXPECT_EQ(Query->FieldByName("X").AsInteger(), 2500);
    EXPECT_EQ(Query->RecNo(), 3);
}

TEST_P(SqlQueryTest, ThePostingRoutineSaysKeyViolationForEveryServer)
{
    Query->Open();
    Query->Append();
    Query->FieldByName("Cod").SetAsString("6F");
    try {
        PostWithKeyViolationText(*Query);
        FAIL() << "duplicate accepted";
    } catch (const std::exception& error) {
        EXPECT_EQ(ExceptionMessage(error), "Key violation.");
    }
    Query->FieldByName("Cod").SetAsString("7F");
    PostWithKeyViolationText(*Query);
    EXPECT_EQ(Query->State(), dsBrowse);
    EXPECT_EQ(Count("Cod = '7F'"), 1);
}

TEST_P(SqlQueryTest, CachedUpdatesAreAppliedAllOrNothing)
{
    Query->CachedUpdates = true;
    Query->Open();
    Query->Append();
    Query->FieldByName("Cod").SetAsString("9F");
    Query->Post();
    ASSERT_TRUE(Query->Locate("Cod", "6F"));
    Query->Edit();
    Query->FieldByName("X").SetAsInteger(1);
    Query->Post();
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(Query->UpdatesPending());
    Query->ApplyUpdates();
    EXPECT_FALSE(Query->UpdatesPending());
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Count("Cod = '6F' AND X = 1"), 1);
    EXPECT_EQ(Query->RecordCount(), 3);

    // the second change fails: the first is rolled back with it
    Query->Append();
    Query->FieldByName("Cod").SetAsString("10F");
    Query->Post();
    Query->Append();
    Query->FieldByName("Cod").SetAsString("4F");
    Query->Post();
    EXPECT_THROW(Query->ApplyUpdates(), ESqlError);
    EXPECT_FALSE(Conn().InTransaction());
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(Query->UpdatesPending());
    Query->CancelUpdates();
    EXPECT_EQ(Query->RecordCount(), 3);
}

TEST_P(SqlQueryTest, AnEmptyTextReachesTheTableAsAnEmptyTextNotNull)
{
    // A false flag kept in a text field ("X" or empty), as the settings store
    // and the stock table keep theirs; the table has no key, so rows are found
    // by all their old values, the empty text among them.
    Conn().ExecSQL("CREATE TABLE Marcaj (Cod VARCHAR(10), Exclus VARCHAR(1))");
    Conn().AddColumnSpellings({"Marcaj", "Exclus"});
    Conn().ExecSQL("INSERT INTO Marcaj (Cod, Exclus) VALUES (?, ?)", {"4F", "X"});
    auto count = [&](const QString& where) {
        return Conn().ExecScalar("SELECT COUNT(*) FROM Marcaj WHERE " + where).toInt();
    };
    TSqlQuery marcaj(&Conn(), "uqMarcaj");
    marcaj.SetSQL("SELECT * FROM Marcaj");
    marcaj.Open();
    marcaj.Append();
    marcaj.FieldByName("Cod").SetAsString("8F");
    marcaj.FieldByName("Exclus").SetAsString(QString());
    marcaj.Post();
    EXPECT_FALSE(marcaj.FieldByName("Exclus").IsNull());
    EXPECT_EQ(count("Cod = '8F' AND Exclus = ''"), 1);

    ASSERT_TRUE(marcaj.Locate("Cod", "4F"));
    marcaj.Edit();
    marcaj.FieldByName("Exclus").SetAsString(QString());
    marcaj.Post();
    EXPECT_EQ(count("Exclus IS NULL"), 0);
    EXPECT_EQ(count("Exclus <> 'X'"), 2);

    marcaj.Edit();
    marcaj.FieldByName("Cod").SetAsString("5F");
    EXPECT_NO_THROW(marcaj.Post()) << "the row is found by its empty text";
    EXPECT_EQ(count("Cod = '5F' AND Exclus = ''"), 1);
}

TEST_P(SqlQueryTest, BrokenDateTextsReadAsNull)
{
    if (!IsSQLite())
        GTEST_SKIP() << "only SQLite keeps dates as texts";
    Conn().ExecSQL("UPDATE Stoc SET Zi = ? WHERE Cod = ?", {"2023-02-30", "4F"});
    Conn().ExecSQL("UPDATE Stoc SET Zi = ? WHERE Cod = ?", {"nonsense", "6F"});
    Query->Open();
    EXPECT_TRUE(Query->FieldByName("Zi").IsNull());
    Query->Next();
    EXPECT_TRUE(Query->FieldByName("Zi").IsNull());
}

TEST_P(SqlQueryTest, DateTextsOfEveryShapeReadAsTheirDay)
{
    if (!IsSQLite())
        GTEST_SKIP() << "only SQLite keeps dates as texts";
    const struct {
        const char* text;
        QDate day; // invalid: read as null
    } cases[] = {
        {"2024-03-05", QDate(2024, 3, 5)},
        {" 2024-03-05 ", QDate(2024, 3, 5)},
        {"2024-03-05 10:20:30", QDate(2024, 3, 5)},
        {"2024-03-05T10:20:30", QDate(2024, 3, 5)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2023-02-29", QDate()},
        {"2024-13-01", QDate()},
        {"2024-03-0x", QDate()},
    };
    for (const auto& c : cases) {
        Conn().ExecSQL("UPDATE Stoc SET Zi = ? WHERE Cod = ?", {QString::fromLatin1(c.text), "4F"});
        Query->Close();
        Query->Open();
        ASSERT_TRUE(Query->Locate("Cod", "4F"));
        const TField& zi = Query->FieldByName("Zi");
        if (c.day.isValid())
            EXPECT_EQ(zi.Value().toDate(), c.day) << c.text;
        else
            EXPECT_TRUE(zi.IsNull()) << c.text;
    }
}

TEST_P(SqlQueryTest, ForcedFieldTypeWins)
{
    Query->SetSQL("SELECT MIN(Zi) AS D FROM Stoc");
    Conn().AddColumnSpellings({"D"});
    Query->SetFieldType("D", ftDate);
    Query->Open();
    EXPECT_EQ(Query->Fields(0).FieldName(), "D");
    EXPECT_EQ(Query->Fields(0).DataType(), ftDate);
    EXPECT_EQ(Query->Fields(0).Value().toDate(), QDate(2024, 1, 31));
}

// An edit of a row another workstation changed or deleted after this one
// read it is refused with the message, the other's change is kept and the row
// is shown as it is stored now, the other rows where they were; typed again,
// the edit is stored. A change of columns this edit does not write is none of
// its business.
TEST_P(SqlQueryTest, AnEditOfARowChangedElsewhereIsRefusedAndTheRowReadAgain)
{
    struct TCaz {
        const char* elsewhere; // what the other workstation does to row 1 meanwhile
        const char* field; // what this one changes in it
        QVariant value;
        bool refused;
        const char* stored; // row 1 afterwards; null: no longer there
    } const cazuri[] = {
        {"UPDATE Stoc SET X = 3000 WHERE ID = 1", "X", 3300, true, "X = 3000"},
        {"UPDATE Stoc SET Nota = 'alta' WHERE ID = 1", "Nota", QStringLiteral("a mea"), true, "Nota = 'alta'"},
        {"UPDATE Stoc SET Zi = NULL WHERE ID = 1", "Zi", QDate(2025, 1, 1), true, "Zi IS NULL"},
        {"DELETE FROM Stoc WHERE ID = 1", "X", 3300, true, nullptr},
        {"UPDATE Stoc SET Nota = 'alta' WHERE ID = 1", "X", 3300, false, "X = 3300 AND Nota = 'alta'"},
    };
    std::unique_ptr<TSqlConnection> other = OtherWorkstation();
    Query->SetIndexFieldNames("Cod");
    for (const TCaz& caz : cazuri) {
        SCOPED_TRACE(caz.elsewhere);
        Query->Close();
        Conn().ExecSQL("DELETE FROM Stoc");
        Conn().ExecSQL("INSERT INTO Stoc (ID, Cod, X, Zi) VALUES (?, ?, ?, ?)", {1, "4F", 3210, QDate(2024, 1, 31)});
        Conn().ExecSQL("INSERT INTO Stoc (ID, Cod, X) VALUES (?, ?, ?)", {2, "6F", 2000});
        Query->Open();
        ASSERT_TRUE(Query->Locate("ID", 1));
        other->ExecSQL(QString::fromLatin1(caz.elsewhere));

        Query->Edit();
        Query->FieldByName(caz.field).SetValue(caz.value);
        EXPECT_EQ(PostSays(*Query), caz.refused ? MesajRandModificat : QString());
        EXPECT_EQ(Query->State(), dsBrowse);
        if (!caz.stored) {
            EXPECT_EQ(Query->RecordCount(), 1) << "the deleted row leaves the view";
            EXPECT_EQ(Query->FieldByName("Cod").AsString(), "6F");
            continue;
        }
        EXPECT_EQ(Count(QStringLiteral("ID = 1 AND ") + QString::fromLatin1(caz.stored)), 1);
        EXPECT_EQ(Query->RecordCount(), 2);
        EXPECT_EQ(Query->FieldByName("ID").AsInteger(), 1);
        EXPECT_TRUE(ShownAsStored(*Query, "Stoc"));
        if (!caz.refused)
            continue;
        Query->Edit();
        Query->FieldByName(caz.field).SetValue(caz.value);
        EXPECT_EQ(PostSays(*Query), QString()) << "typed again over what is stored now";
        EXPECT_TRUE(ShownAsStored(*Query, "Stoc"));
        EXPECT_EQ(CompareFieldValues(Query->FieldByName(caz.field).Value(), caz.value), 0);
    }
}

// Values the server gives back otherwise than they were written or typed
// (single floats, decimals, dates and date-times kept as texts or with finer
// fractions, trailing blanks, texts cut to the column) are compared as this
// workstation read them: edits nobody else made are stored, the first from
// what another statement wrote and the next from what the edit before stored.
TEST_P(SqlQueryTest, EditsNobodyElseMadeAreStoredWhateverTheServerGivesBack)
{
    const TServerKind kind = GetParam();
    const QString key = IsSQLite() ? "INTEGER PRIMARY KEY AUTOINCREMENT"
        : IsPostgreSQL()           ? "BIGSERIAL PRIMARY KEY"
                                   : "BIGINT AUTO_INCREMENT PRIMARY KEY";
    Conn().ExecSQL(QStringLiteral("CREATE TABLE Valori (ID %1, Pret %2, Zecimal %3, Zi %4, Moment %5, Scurt %6, "
                                  "Semn %7)")
                       .arg(key, SqlColumnType(kind, ftFloat, true, 0), SqlColumnType(kind, ftFloat, true, 10),
                           SqlColumnType(kind, ftDate, true, 0), SqlColumnType(kind, ftDateTime, true, 0),
                           SqlColumnType(kind, ftWideString, true, 5), SqlColumnType(kind, ftString, false, 1)));
    Conn().AddColumnSpellings({"Valori", "Zecimal", "Moment", "Scurt", "Semn"});
    // Written as another program or statement would: texts of other shapes on
    // SQLite, microseconds on PostgreSQL.
    const QString zi = IsSQLite() ? "'2024-03-05 10:20:30'" : "'2024-03-05'";
    const QString moment = IsSQLite() ? "'2024-03-05T10:20:30'"
        : IsPostgreSQL()              ? "'2024-03-05 10:20:30.123456'"
                                      : "'2024-03-05 10:20:30'";
    Conn().ExecSQL(QStringLiteral("INSERT INTO Valori (Pret, Zecimal, Zi, Moment, Scurt, Semn) "
                                  "VALUES (4.3, 1.239, %1, %2, 'ab  ', 'X')")
                       .arg(zi, moment));

    TSqlQuery valori(&Conn(), "uqValori");
    valori.SetSQL("SELECT * FROM Valori");
    valori.KeyFields = "ID";
    valori.Open();
    ASSERT_EQ(valori.RecordCount(), 1);
    const struct {
        const char* field;
        QVariant first, next;
    } editari[] = {
        {"Pret", 5.7, 6.1},
        {"Zecimal", 2.345, 3.456},
        {"Zi", QDate(2025, 1, 2), QDate(2025, 1, 3)},
        {"Moment", QDateTime(QDate(2025, 1, 2), QTime(10, 20, 30, 250)), QDateTime(QDate(2025, 1, 3), QTime(11, 0))},
        {"Scurt", QStringLiteral("cd  "), QStringLiteral("abcdefg")},
        {"Semn", QStringLiteral(""), QStringLiteral("X")},
    };
    for (const auto& editare : editari)
        for (const QVariant& value : {editare.first, editare.next}) {
            valori.Edit();
            valori.FieldByName(editare.field).SetValue(value);
            EXPECT_EQ(PostSays(valori), QString()) << editare.field << " " << value.toString().toStdString();
            EXPECT_TRUE(ShownAsStored(valori, "Valori")) << editare.field;
        }
    // A row added here is edited on as the server keeps it.
    valori.Append();
    valori.FieldByName("Pret").SetAsFloat(4.3);
    valori.FieldByName("Moment").SetValue(QDateTime(QDate(2025, 1, 2), QTime(10, 20, 30, 250)));
    valori.FieldByName("Scurt").SetAsString("ab  ");
    EXPECT_EQ(PostSays(valori), QString());
    EXPECT_TRUE(ShownAsStored(valori, "Valori"));
    for (const char* field : {"Pret", "Moment", "Scurt"}) {
        valori.Edit();
        valori.FieldByName(field).Clear();
        EXPECT_EQ(PostSays(valori), QString()) << field;
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM Valori WHERE Pret IS NULL AND Scurt IS NULL").toInt(), 1);
}

// The other workstation holds its transaction open, the row changed in it,
// when this one posts its stale edit: the post waits for the other to end and
// is then refused, never stored over the other's change.
TEST_P(SqlQueryTest, AStaleEditWaitsForAnotherWorkstationsTransactionAndIsThenRefused)
{
    std::promise<QVariant> session;
    std::promise<void> changed;
    std::future<void> changedSeen = changed.get_future();
    std::future<std::pair<QString, int>> second = std::async(std::launch::async, [&]() -> std::pair<QString, int> {
        std::unique_ptr<TSqlConnection> connection = OtherWorkstation();
        TSqlQuery query(connection.get(), "uqStoc");
        query.SetSQL("SELECT * FROM Stoc");
        query.KeyFields = "ID";
        query.Open();
        query.Locate("Cod", "4F");
        session.set_value(SessionId(*connection));
        changedSeen.wait();
        query.Edit();
        query.FieldByName("X").SetAsInteger(3300);
        const QString says = PostSays(query);
        return {says, query.FieldByName("X").AsInteger()};
    });
    std::future<QVariant> id = session.get_future();
    if (id.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        changed.set_value();
        FAIL() << "the second workstation never read the row";
    }
    {
        TSqlTransaction transaction(Conn());
        Conn().ExecSQL("UPDATE Stoc SET X = ? WHERE Cod = ?", {3000, "4F"});
        changed.set_value();
        TLockWatch(Db()).WaitUntilWaiting(
            id.get(), [&] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        transaction.Commit();
    }
    const auto [says, shown] = second.get();
    EXPECT_EQ(says, MesajRandModificat);
    EXPECT_EQ(shown, 3000) << "the row as the other left it";
    EXPECT_EQ(Count("Cod = '4F' AND X = 3000"), 1);
}

} // namespace vitralo::testing

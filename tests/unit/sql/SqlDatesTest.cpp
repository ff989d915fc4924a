/*
 * Checks the conversion between date values and SQL text in both directions, then two helpers that
 * build SQL: AndFilters and the index statements. Dates go out through SqlDateLiteral or
 * DateToSqlVariant and come back through SqlTextToDate, with At supplying the expected value. One
 * test changes the time zone of the whole process, so TimeZoneScope must put the old one back
 * before another test runs. The index tests expect a different statement and a different stored
 * name for MySQL than for the other servers.
 */
#include "shared/sql/SqlDates.h"
#include "shared/sql/SqlIndexes.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace vitralo;

namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTimeToDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

TEST(SqlDates, LiteralsQuoteTheFixedFormatAndGiveNullUpTo1900)
{
    // The first argument decides on the quotes alone. A null date gives the bare word NULL even
    // when quotes are asked for, as the 1900 cases below show.
    EXPECT_EQ(SqlDateLiteral(true, At(2023, 12, 31, 14, 5, 9)), "'2023-12-31 14:05:09'");
    EXPECT_EQ(SqlDateLiteral(false, At(2023, 12, 31, 14, 5, 9)), "2023-12-31 14:05:09");
    EXPECT_EQ(SqlDateLiteral(true, At(1900, 1, 1)), "NULL");
    // The limit is the whole year 1900: its last second still counts as no date, and midnight of 1
    // January 1901 is the first value written.
    EXPECT_EQ(SqlDateLiteral(true, At(1900, 12, 31, 23, 59, 59)), "NULL");
    EXPECT_EQ(SqlDateLiteral(false, At(1901, 1, 1)), "1901-01-01 00:00:00");
    EXPECT_FALSE(DateToSqlVariant(true, 0).isValid());
    EXPECT_EQ(DateToSqlVariant(false, At(2024, 2, 29)).toString(), "2024-02-29 00:00:00");
}

TEST(SqlDates, TextsAreReadByPosition)
{
    // The opening quote is skipped and no closing one is needed. A text with only the date reads
    // as midnight.
    EXPECT_DOUBLE_EQ(SqlTextToDate("'2024-02-29 23:59:58").toDouble(), At(2024, 2, 29, 23, 59, 58));
    EXPECT_DOUBLE_EQ(SqlTextToDate("2024-02-29 23:59:58").toDouble(), At(2024, 2, 29, 23, 59, 58));
    EXPECT_DOUBLE_EQ(SqlTextToDate("2024-03-05").toDouble(), At(2024, 3, 5));
    EXPECT_FALSE(SqlTextToDate("NULL").isValid());
    const QVariant zero = SqlTextToDate("0000-00-00 00:00:00");
    // A zero date is not the same as NULL: it comes back as a valid variant holding the integer 0,
    // so callers can tell the two apart.
    EXPECT_EQ(zero.typeId(), QMetaType::Int);
    EXPECT_EQ(zero.toInt(), 0);
    // not numbers: year 1900, month and day 1
    EXPECT_DOUBLE_EQ(SqlTextToDate("abcd-xx-yy").toDouble(), At(1900, 1, 1));
}

TEST(SqlDates, ImpossibleDatesReadAsNull)
{
    EXPECT_FALSE(SqlTextToDate("2023-02-30 00:00:00").isValid());
    EXPECT_FALSE(SqlTextToDate("2023-13-01").isValid());
    EXPECT_FALSE(SqlTextToDate("2023-01-01 25:00:00").isValid());
}

// Sets the time zone of the process for one test.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : FOld(qgetenv("TZ")), FHad(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so FHad is
        // needed to restore the right state. Without tzset the C library could go on using the
        // zone of the test.
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray FOld;
    bool FHad;
};

TEST(SqlDates, TheHourSummerTimeSkipsIsWrittenAndReadUnchanged)
{
    const TimeZoneScope zone("Europe/Bucharest"); // clocks go from 03:00 to 04:00 on 31 March 2024
    // The value is put together from a date and a time, not through At, because a local QDateTime
    // cannot hold 03:30 on that day and would move it.
    const TDateTime skipped = QDateToDateTime(QDate(2024, 3, 31)) + QTimeToDateTime(QTime(3, 30, 0));
    EXPECT_EQ(SqlDateLiteral(true, skipped), "'2024-03-31 03:30:00'");
    EXPECT_DOUBLE_EQ(SqlTextToDate("2024-03-31 03:30:00").toDouble(), skipped);
}

TEST(AndFilters, JoinsOnlyWhenBothAreGiven)
{
    EXPECT_EQ(AndFilters("", "x"), "x");
    EXPECT_EQ(AndFilters("a", ""), "a");
    EXPECT_EQ(AndFilters("", ""), "");
    // The parentheses keep an OR inside either filter from binding across the AND.
    EXPECT_EQ(AndFilters("a", "b"), "(a) AND (b)");
}

TEST(IndexStatements, FollowTheServerKind)
{
    EXPECT_EQ(CreateTableIndexStatement(ServerKindOf("PostgreSQL"), "DimNeexec", "IDCom", "IDCom", false, false),
        "CREATE INDEX DimNeexec_IDCom ON DimNeexec (IDCom);");
    // The index name takes the table name as a prefix but drops the schema, so vitralo.ComNeexec
    // with Fisier gives ComNeexec_Fisier. MySQL keeps the bare key name instead, and
    // StoredIndexName has to follow the same rule to find the index again.
    EXPECT_EQ(
        CreateTableIndexStatement(ServerKindOf("PostgreSQL"), "vitralo.ComNeexec", "Fisier", "Fisier", true, false),
        "CREATE UNIQUE INDEX ComNeexec_Fisier ON vitralo.ComNeexec (Fisier);");
    // The last flag changes only the MySQL statement, where it adds IGNORE; here it is set and
    // leaves no trace.
    EXPECT_EQ(CreateTableIndexStatement(ServerKindOf("SQLite"), "StocGeam", "Cod", "Cod", false, true),
        "CREATE INDEX StocGeam_Cod ON StocGeam (Cod);");
    EXPECT_EQ(CreateTableIndexStatement(ServerKindOf("SQL Server"), "T", "A", "A,B", false, false),
        "CREATE INDEX T_A ON T (A,B);");
    EXPECT_EQ(CreateTableIndexStatement(ServerKindOf("MySQL"), "DimNeexec", "IDCom", "IDCom", false, false),
        "ALTER TABLE DimNeexec ADD KEY IDCom (IDCom) ;");
    EXPECT_EQ(CreateTableIndexStatement(ServerKindOf("MySQL"), "T", "K", "A,B", true, true),
        "ALTER IGNORE TABLE T ADD UNIQUE KEY K (A,B) ;");
    EXPECT_EQ(CreateTableIndexStatement(ServerKindOf("sqlite"), "T", "K", "A", false, false), "");
    EXPECT_EQ(StoredIndexName(ServerKindOf("MySQL"), "db.T", "K"), "K");
    EXPECT_EQ(StoredIndexName(ServerKindOf("PostgreSQL"), "vitralo.T", "K"), "T_K");
}

} // namespace

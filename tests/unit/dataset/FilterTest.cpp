/*
 * Applies filter texts to a small in-memory table and compares which records stay visible, mostly
 * as a string of their codes. The tests share the constant rows, but each fills its own table from
 * them, so edits in one do not reach another. A filter is parsed and applied only while filtering
 * is on, so SetFilter raises the error when filtering is already on, and SetFiltered raises it
 * when the text came first. The date tests also depend on program-wide format settings, which have
 * to be put back afterwards.
 */
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FilterExpression.h"
#include "platform/numerics/DateTimeText.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/DataSetTestSupport.h"
#include "support/FakeClock.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace vitralo;
using vitralo::testing::Column;
using vitralo::testing::MakeTable;

namespace {

// Cod | Nume | Nr | Pret | Data
const QStringList rows {
    "A|Alfa|1|1.5|2024-01-02",
    "B|beta|2|2.25|2024-01-02 23:59:59",
    "C|O'Neil|3||2024-01-03",
    "D||4|-1|",
    "E|Gama Mare|5|1E-5|2023-12-31 10:00:00",
};

// Codes stand in the order of the rows above, and an empty string means that no record passes.
struct FilterCase {
    const char* filter;
    const char* codes; // the visible codes joined
};

} // namespace

TEST(Filter, ExpressionsSelectTheExpectedRecords)
{
    // An empty cell is null and fails ordinary comparisons: C has no price, so "Pret < 0" gives
    // only D. Negated forms do admit nulls, as "Pret NOT IN (2.25)" keeps C. NOT covers just the
    // comparison after it: "NOT Nr = 1 AND NOT (Cod = 'E')" gives BCD, while a NOT over the whole
    // AND would also keep E. A date without a time means its midnight, so B at 23:59:59 is still
    // below '2024-01-03'. Field names ignore case; text values do not.
    const FilterCase cases[] = {
        {"", "ABCDE"},
        {"Nr = 2", "B"},
        {"nr<>2", "ACDE"},
        {"Nr != 2", "ACDE"},
        {"Nr >= 4 OR Nr < 2", "ADE"},
        {"Nr > 1 AND Nr < 4 OR Cod = 'E'", "BCE"}, // AND binds tighter
        {"Nr > 1 AND (Nr < 4 OR Cod = 'E')", "BCE"},
        {"(Nr > 1 AND Nr < 4) OR Cod = 'A'", "ABC"},
        {"NOT Nr = 1 AND NOT (Cod = 'E')", "BCD"},
        {"NOT(Nume IS NULL)", "ABCE"},
        {"Nume IS NULL", "D"},
        {"Nume IS NOT NULL AND Nume <> ''", "ABCE"},
        {"((Nume IS NULL) OR (Nume=''))", "D"},
        {"Pret = 1.5", "A"},
        {"Pret < 0", "D"},
        {"Pret > -1.5 AND Pret < 0.001", "DE"},
        {"Pret = 0.00001", "E"},
        {"Nume LIKE 'A%'", "A"},
        {"Nume LIKE 'a%'", ""},
        {"LOWER(Nume) LIKE 'a%'", "A"},
        {"UPPER(nume) LIKE '%A%'", "ABE"},
        {"Nume LIKE '_eta'", "B"},
        {"(LOWER(Nume) LIKE '%o''neil%')", "C"},
        {"Nume NOT LIKE '%a%'", "CD"},
        {"NOT(LOWER(Nume) LIKE '%a%')", "CD"},
        {"Nume = N'beta'", "B"},
        {"Cod IN ('A', 'C', N'E')", "ACE"},
        {"Nr NOT IN (1, 2)", "CDE"},
        // Lists of constants are looked up; the answer stays the comparison's.
        {"Nr IN (5, 1, 3, 1)", "ACE"},
        {"Nr IN (-4, 0, 6)", ""},
        {"Nr IN (Nr, 9)", "ABCDE"},
        {"Cod IN ('a', 'B', 'B')", "B"},
        {"Nume IN ('', 'beta', 'Alfa ')", "B"},
        {"LOWER(Nume) IN ('alfa', 'o''neil')", "AC"},
        {"Pret IN (1.5, -1)", "AD"},
        {"Pret NOT IN (2.25)", "ACDE"}, // a null is in no list
        {"Data IN ('2024-01-03', '2023-12-31 10:00:00')", "CE"},
        {"Data >= '2024-01-02' AND Data < '2024-01-03'", "AB"},
        {"Data = '2024-01-03'", "C"},
        {"Data > '2023-12-31 09:59:59'", "ABCE"},
        {"[Cod] = 'D' or \"NUME\" = 'Alfa'", "AD"},
        {"Nume = 'Gama Mare'", "E"},
    };
    auto table = MakeTable(rows);
    // Filtering is on before the loop, so each SetFilter below is parsed and takes effect at once.
    table->SetFiltered(true);
    for (const FilterCase& c : cases) {
        table->SetFilter(c.filter);
        EXPECT_EQ(Column(*table, "Cod").join(QString()), QString::fromUtf8(c.codes)) << c.filter;
    }
}

TEST(Filter, ErrorsNameTheProblemAndKeepThePreviousFilter)
{
    // The user types these in the grid's filter line and reads the message.
    const struct {
        const char* text;
        const char* problem; // null: the value's own conversion message
    } bad[] = {
        {"Nr = ", "expresia se termina prea devreme"},
        {"Missing = 1", "campul 'Missing' nu exista"},
        {"Nume = 'open", "textul nu este inchis cu apostrof"},
        {"Nr = 'abc'", nullptr},
        {"Data = '31.02.x'", nullptr},
        {"Nr = 1 Cod", "'Cod' nu era asteptat"},
        {"Nume LIKE", "expresia se termina prea devreme"},
        {"Nr IS 5", "dupa IS trebuie sa urmeze NULL"},
        {"Nr IN (1, 2", "lipseste ')'"},
        {"Nr = 1 # 2", "caracterul '#' nu era asteptat"},
    };
    auto table = MakeTable(rows);
    // Leaves D and E visible; the count of 2 checked after each refusal shows that this filter
    // still works, not merely that its text survived.
    table->SetFilter("Nr > 3");
    table->SetFiltered(true);
    for (const auto& [text, problem] : bad) {
        try {
            table->SetFilter(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const EDatabaseError& error) {
            // The message is checked in three parts: the fixed start before the position, the
            // quoted filter at the end, and the problem between them where the case names one.
            EXPECT_TRUE(error.Message().startsWith("Expresia de filtrare nu este corecta la pozitia ")) << error.what();
            EXPECT_TRUE(error.Message().endsWith(QStringLiteral(" (in \"%1\").").arg(QString::fromUtf8(text))))
                << error.what();
            if (problem) {
                EXPECT_TRUE(error.Message().contains(QStringLiteral(": %1 (in").arg(QString::fromUtf8(problem))))
                    << error.what();
            }
        }
        EXPECT_EQ(table->Filter(), "Nr > 3");
        EXPECT_EQ(table->RecordCount(), 2);
    }
    table->SetFiltered(false);
    // No error is raised here because the text is not parsed yet. Turning filtering on parses it,
    // throws, and must leave filtering off with all five records visible.
    table->SetFilter("Nr = 'abc'"); // kept as text while filtering is off
    EXPECT_THROW(table->SetFiltered(true), EDatabaseError);
    EXPECT_FALSE(table->Filtered());
    EXPECT_EQ(table->RecordCount(), 5);
}

TEST(Filter, DatesMayAlsoBeWrittenInTheShortDateFormat)
{
    // ProgramFormat() gives access to shared settings, so the old pattern is copied before it is
    // overwritten.
    const QString saved = ProgramFormat().ShortDateFormat;
    ProgramFormat().ShortDateFormat = "dd.MM.yyyy";
    auto table = MakeTable(rows);
    table->SetFiltered(true);
    // Read day first, this is 2 January up to 3 January, which holds A and B. Read month first it
    // would be February, where no row lies.
    table->SetFilter("((Data >= '02.01.2024') and (Data < '03.01.2024'))");
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"A", "B"}));
    ProgramFormat().ShortDateFormat = saved;
}

// Under every desktop locale a date written in the program's short date is
// read back as that date: compared in a filter and given to a date field as
// text; so is a date-time written as the program writes one, its time after
// the date. Each short date pattern Qt knows, with each time separator, is
// tried once.
TEST(Filter, ShortDatesAndDateTimesAreReadBackUnderEveryLocale)
{
    FakeClock clock;
    // A fixed current date keeps the result from depending on the day the test runs.
    clock.SetCurrentDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    QSet<QString> formats;
    int tried = 0;
    for (const QLocale& desktop :
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        // Must come before the format is read below, since it sets the program's formats for this
        // pass of the loop.
        ScopedProgramLocale locale(desktop);
        const QString format = ProgramFormat().ShortDateFormat + QStringLiteral(" hh") + ProgramFormat().TimeSeparator +
            QStringLiteral("mm");
        // Many locales share a pattern and separator; repeating them would only cost time.
        if (formats.contains(format))
            continue;
        formats.insert(format);
        ++tried;
        const std::string trace = desktop.name().toStdString() + " " + format.toStdString();
        SCOPED_TRACE(trace);
        auto table = MakeTable(rows);
        table->SetFiltered(true);
        const QString day = DateToStr(QDateToDateTime(QDate(2024, 1, 2)));
        table->SetFilter(
            "((Data >= '" + day + "') and (Data < '" + DateToStr(QDateToDateTime(QDate(2024, 1, 3))) + "'))");
        EXPECT_EQ(Column(*table, "Cod").join(' ').toStdString(), "A B") << day.toStdString();
        // With the filter off, Last reaches E instead of B, the last visible record.
        table->SetFiltered(false);
        table->Last();
        table->Edit();
        // These dates span more than a century, so no single hundred-year window for two-digit
        // years could read them all back.
        for (const QDate date : {QDate(1950, 6, 1), QDate(1970, 5, 1), QDate(2080, 1, 1), QDate(1899, 12, 30)}) {
            const QString text = DateToStr(QDateToDateTime(date));
            table->FieldByName("Data").SetAsString(text);
            EXPECT_EQ(table->FieldByName("Data").AsQDateTime().date().toString(Qt::ISODate).toStdString(),
                date.toString(Qt::ISODate).toStdString())
                << text.toStdString();
        }
        for (const QDateTime& moment :
            {QDateTime(QDate(2024, 1, 2), QTime(14, 7, 9)), QDateTime(QDate(1970, 5, 1), QTime(9, 5))}) {
            const QString text = FormatDateTime("c", QDateTimeToDateTime(moment));
            table->FieldByName("Data").SetAsString(text);
            EXPECT_EQ(table->FieldByName("Data").AsQDateTime().toString(Qt::ISODate).toStdString(),
                moment.toString(Qt::ISODate).toStdString())
                << text.toStdString();
        }
        // Drops the edit, so none of the assigned dates is posted.
        table->Cancel();
    }
    // Guards against a loop that tried almost nothing and so passed without proof.
    EXPECT_GT(tried, 20);
}

TEST(Filter, PostedRecordsFollowTheFilter)
{
    auto table = MakeTable(rows);
    table->SetFilter("Nr < 3");
    table->SetFiltered(true);
    EXPECT_EQ(table->RecordCount(), 2);
    // The current record is A. Posting 10 in Nr takes it out of "Nr < 3", so it disappears from
    // view but stays in the table.
    table->Edit();
    table->FieldByName("Nr").SetAsInteger(10);
    table->Post();
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"B"}));
    table->Append();
    table->FieldByName("Cod").SetAsString("F");
    table->FieldByName("Nr").SetAsInteger(0);
    table->Post();
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"B", "F"}));
    table->SetFiltered(false);
    // Five original rows plus F: the hidden A is still counted.
    EXPECT_EQ(table->RecordCount(), 6);
}

// A filter text may come from the advanced-filter box (up to 32,767
// characters) or a report script: nesting is bounded with an error, and a
// long run of AND/OR operands is no nesting at all.
TEST(Filter, NestingIsBoundedAndLongRunsAreNot)
{
    // For example, two levels of "(" around "Nr = 2" give "((Nr = 2))"; an empty close leaves them
    // unclosed.
    auto nested = [](const QString& open, int levels, const QString& inner, const QString& close) {
        return open.repeated(levels) + inner + close.repeated(levels);
    };
    struct Case {
        QString filter;
        const char* codes; // nullptr: refused
    };
    // The first two cases pin the limit exactly: MaxFilterDepth - 1 parentheses pass and one more
    // is refused. The accepted NOT case needs MaxFilterDepth to be even, since an odd count would
    // select ACDE instead of B.
    const Case cases[] = {
        {nested("(", MaxFilterDepth - 1, "Nr = 2", ")"), "B"},
        {nested("(", MaxFilterDepth, "Nr = 2", ")"), nullptr},
        {nested("(", 16000, "Nr = 2", ")"), nullptr},
        {nested("(", 16000, "", ""), nullptr}, // never closed
        {QString("NOT ").repeated(MaxFilterDepth - 2) + "Nr = 2", "B"}, // an even count of NOT
        {QString("NOT ").repeated(16000) + "Nr = 2", nullptr},
        {nested("LOWER(", 16000, "Cod", ")") + " = 'a'", nullptr},
        {nested("NOT (", 16000, "Nr = 2", ")"), nullptr},
        {QString("Nr = 9 OR ").repeated(4000) + "Nr = 3", "C"},
        {QString("Nr > 1 AND ").repeated(4000) + "Nr < 3", "B"},
        {QString("(Nr = 9) OR ").repeated(2000) + "(Nr = 4 AND Cod = 'D') OR " + QString("Nr = 1 OR ").repeated(2000) +
                "Nr = 8",
            "AD"},
    };
    auto table = MakeTable(rows);
    table->SetFiltered(true);
    for (const Case& c : cases) {
        // The texts run to tens of thousands of characters, so only the start and the length are
        // shown.
        SCOPED_TRACE(c.filter.left(40).toStdString() + "... (" + std::to_string(c.filter.size()) + " characters)");
        // Reset before each case, so that a refusal can be seen to leave this text in place.
        table->SetFilter("Nr = 5");
        try {
            table->SetFilter(c.filter);
            ASSERT_NE(c.codes, nullptr) << "accepted";
            EXPECT_EQ(Column(*table, "Cod").join(QString()), QString::fromUtf8(c.codes));
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(c.codes, nullptr) << error.what();
            EXPECT_TRUE(error.Message().startsWith("Expresia de filtrare nu este corecta la pozitia ")) << error.what();
            EXPECT_EQ(table->Filter(), "Nr = 5");
        }
    }
    try {
        // Checks that the message states the limit itself, beyond the general opening tested
        // above.
        table->SetFilter(nested("(", 16000, "Nr = 2", ")"));
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains(QString("depaseste %1 niveluri de imbricare").arg(MaxFilterDepth)))
            << error.what();
    }
}

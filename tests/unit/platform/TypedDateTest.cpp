// Dates as a user types them into a date box.
#include "platform/numerics/TypedDate.h"

#include <gtest/gtest.h>

#include <string>

using namespace vitralo;

namespace {

std::string Read(const char* text, const QDate& today, const char* pattern = "dd.MM.yyyy")
{
    const TTypedDate typed = ReadTypedDate(QString::fromUtf8(text), QString::fromLatin1(pattern), today);
    switch (typed.Kind) {
    case TTypedDate::TKind::Empty:
        return "(empty)";
    case TTypedDate::TKind::NotADate:
        return "(not a date)";
    case TTypedDate::TKind::Date:
        break;
    }
    return typed.Date.toString(Qt::ISODate).toStdString();
}

} // namespace

// The date typed is the date read, whatever today's month: a day above the
// current month's length is no reason to take another.
TEST(TypedDate, TheDateTypedIsTheDateRead)
{
    const QDate november(2025, 11, 15);
    const QDate february(2026, 2, 10);
    const struct {
        const char* text;
        QDate today;
        const char* read;
    } cases[] = {
        {"31.12.2025", november, "2025-12-31"},
        {"31122025", november, "2025-12-31"},
        {"31.01.2026", february, "2026-01-31"},
        {"30.03.2026", february, "2026-03-30"},
        {"31012026", february, "2026-01-31"},
        {"29.01.2026", february, "2026-01-29"},
        {"31.03.2026", february, "2026-03-31"},
        {"31032026", february, "2026-03-31"},
        {"05.01.2027", {2026, 12, 14}, "2027-01-05"},
        {"5.1.2027", {2026, 12, 14}, "2027-01-05"},
        {"29.02.2028", february, "2028-02-29"},
        {"05/12/2026", february, "2026-12-05"},
        {"05-12-2026", february, "2026-12-05"},
        {" 05.12.2026 ", february, "2026-12-05"},
        // Two-digit years, as the program's date format reads them.
        {"05.12.25", february, "2025-12-05"},
        {"051225", february, "2025-12-05"},
        {"01.01.80", february, "1980-01-01"},
        {"01.01.75", february, "2075-01-01"},
        {"1.1.5", february, "2005-01-01"},
        // Day and month alone: this year.
        {"31.3", february, "2026-03-31"},
        {"", february, "(empty)"},
        {"   ", february, "(empty)"},
        // Impossible or unfinished dates are no dates.
        {"31.04.2026", february, "(not a date)"},
        {"29.02.2027", february, "(not a date)"},
        {"30.02.2026", february, "(not a date)"},
        {"32.01.2026", february, "(not a date)"},
        {"31.13.2026", february, "(not a date)"},
        {"00.01.2026", february, "(not a date)"},
        {"05.12.202", february, "(not a date)"},
        {"0512202", february, "(not a date)"},
        {"3101", february, "(not a date)"},
        {"31", february, "(not a date)"},
        {"05.12.2026.1", february, "(not a date)"},
        {"005.12.2026", february, "(not a date)"},
        {"o5.12.2026", february, "(not a date)"},
        {".", february, "(not a date)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text, c.today), c.read) << c.text << " on " << c.today.toString(Qt::ISODate).toStdString();
}

// The parts come in the order of the user's short date pattern.
TEST(TypedDate, PartsInThePatternsOrder)
{
    const QDate today(2026, 2, 10);
    EXPECT_EQ(Read("2026-12-05", today, "yyyy-MM-dd"), "2026-12-05");
    EXPECT_EQ(Read("20261205", today, "yyyy-MM-dd"), "2026-12-05");
    EXPECT_EQ(Read("12/05/2026", today, "MM/dd/yyyy"), "2026-12-05");
    EXPECT_EQ(Read("12.31", today, "MM/dd/yyyy"), "2026-12-31");
    EXPECT_EQ(Read("5.12.2026", today, "d.M.yyyy"), "2026-12-05");
}

TEST(TypedDate, TwoDigitYearsFallInTheHundredYearsAroundNow)
{
    EXPECT_EQ(ExpandTwoDigitYear(25, 2026), 2025);
    EXPECT_EQ(ExpandTwoDigitYear(76, 2026), 1976);
    EXPECT_EQ(ExpandTwoDigitYear(75, 2026), 2075);
    EXPECT_EQ(ExpandTwoDigitYear(0, 2026), 2000);
    EXPECT_EQ(ExpandTwoDigitYear(99, 2050), 2099);
    EXPECT_EQ(ExpandTwoDigitYear(0, 2050), 2000);
}

// A whole date as the program writes one or an older file holds one: day,
// month and year each in digits of their own; shorthands a user may type
// into a box are no whole date here.
TEST(TypedDate, AWholeDateIsDayMonthAndYear)
{
    const QDate today(2026, 12, 14);
    const struct {
        const char* text;
        const char* pattern;
        const char* read;
    } cases[] = {
        {"14.12.2026", "dd.MM.yyyy", "2026-12-14"},
        {" 14.12.2026 ", "dd.MM.yyyy", "2026-12-14"},
        {"12/14/2026", "M/d/yyyy", "2026-12-14"},
        {"5/1/1970", "M/d/yyyy", "1970-05-01"},
        {"12/30/1899", "M/d/yyyy", "1899-12-30"},
        {"01.01.0001", "dd.MM.yyyy", "0001-01-01"},
        // Two-digit years of older files: the fifty-year window.
        {"12/14/26", "M/d/yyyy", "2026-12-14"},
        {"01.05.70", "dd.MM.yyyy", "2070-05-01"},
        {"01.05.80", "dd.MM.yyyy", "1980-05-01"},
        // The pattern's own text around the numbers.
        {"14.12.2026 \u0433.", "d.MM.yyyy '\u0433'.", "2026-12-14"},
        {"2026. 12. 14.", "yyyy. MM. dd.", "2026-12-14"},
        {"14\u200f/12\u200f/2026", "d\u200f/M\u200f/yyyy", "2026-12-14"},
        // No whole date.
        {"14.12", "dd.MM.yyyy", "(none)"},
        {"14122026", "dd.MM.yyyy", "(none)"},
        {"141226", "dd.MM.yyyy", "(none)"},
        {"14.12.2026 10:30", "dd.MM.yyyy", "(none)"},
        {"14.12.202", "dd.MM.yyyy", "(none)"},
        {"31.04.2026", "dd.MM.yyyy", "(none)"},
        {"14/12/2026", "M/d/yyyy", "(none)"},
        {"14.12.2026 \u0433.", "dd.MM.yyyy", "(none)"},
        {"14\u200f/12/2026", "dd/MM/yyyy", "(none)"},
        {"", "dd.MM.yyyy", "(none)"},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> read = ReadShortDate(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), today);
        EXPECT_EQ(read ? read->toString(Qt::ISODate).toStdString() : "(none)", c.read) << c.text << " " << c.pattern;
    }
}

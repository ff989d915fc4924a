#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vitralo {

// What the text of a date box holds: nothing, a date, or a text that is no
// date (an impossible day, a half-typed date, a year of three digits).
struct TTypedDate {
    enum class TKind { Empty, Date, NotADate };
    TKind Kind = TKind::Empty;
    QDate Date;

    bool IsEmpty() const { return Kind == TKind::Empty; }
    bool IsDate() const { return Kind == TKind::Date; }
    bool IsNotADate() const { return Kind == TKind::NotADate; }
};

// Reads a date as a user types it: day, month and year in the order of the
// short date pattern (`shortDateFormat`, a Qt pattern such as "dd.MM.yyyy"),
// separated by any marks, or run together as 8 digits (two of day, two of
// month, four of year) or 6 (a two-digit year). Day and month alone take
// the year of `today`. The date typed is the date read: an impossible one
// is no date, never another.
TTypedDate ReadTypedDate(const QString& text, const QString& shortDateFormat, const QDate& today);

// Reads a whole date, as the program writes one in the short date pattern or
// an older file holds one: day, month and year all present, each in digits
// of its own, in the pattern's order, separated by any marks. A year of one
// or two digits is read by ExpandTwoDigitYear. Nothing for a text that is
// no whole date.
std::optional<QDate> ReadShortDate(const QString& text, const QString& shortDateFormat, const QDate& today);

// Reads a whole date whose order is not known, as an older file holds one
// in the short date of whichever desktop locale wrote it: three numbers
// separated by anything but digits, read in every order a short date has
// (day, month, year; month, day, year; year, month, day). The date when
// every reading that gives one gives the same; nothing when none does, or
// when they differ (2/11/2026), so that a date is never read as another.
std::optional<QDate> ReadDateOfAnyOrder(const QString& text, const QDate& today);

// The characters the short date pattern writes besides the numbers: its
// separators and its own text ("14.12.2026 г.").
QString ShortDateMarks(const QString& shortDateFormat);

enum class TDatePart { Day, Month, Year };

// Day, month and year in the order the short date pattern writes them.
std::array<TDatePart, 3> DatePartOrder(const QString& shortDateFormat);

// One part of a typed date: which it is, and where its digits stand in the text.
struct TTypedDatePart {
    TDatePart Part;
    qsizetype Start;
    qsizetype End;
};

// The parts of a typed date as ReadTypedDate takes them, in the pattern's
// order: digit runs split by any marks (day and month alone when there are
// two), or 8 or 6 digits run together. Empty when the text cannot be split so.
std::vector<TTypedDatePart> TypedDateParts(const QString& text, const QString& shortDateFormat);

// A year of one or two digits as the program's date format reads it: in the
// hundred years from fifty before `currentYear` ("25" in 2026 is 2025, "80"
// is 1980, "75" is 2075).
int ExpandTwoDigitYear(int year, int currentYear);

} // namespace vitralo

#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace vitralo {

// Days since 1899-12-30 in local time; the fraction is the time of day.
// Before the epoch the fraction still counts forward from midnight:
// -1.25 is 1899-12-29 06:00.
using TDateTime = double;

// The zero date, 1899-12-30.
QDate DateTimeEpoch();

// The first and the last day a date of the program can be: years 1 to 9999.
QDate FirstDate();
QDate LastDate();

TDateTime QDateToDateTime(const QDate& date);
TDateTime QTimeToDateTime(const QTime& time);
TDateTime QDateTimeToDateTime(const QDateTime& dateTime); // in local time

// Rounded to the millisecond, as the original decodes.
QDate DateTimeToQDate(TDateTime value);
QTime DateTimeToQTime(TDateTime value);
QDateTime DateTimeToQDateTime(TDateTime value); // local time

TDateTime EncodeDate(int year, int month, int day); // ERangeError on an invalid date
TDateTime Now(); // both from the current clock (Clock.h), so tests can set "today"
TDateTime Date();

// The date part (toward the epoch's midnight) and the time part.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

} // namespace vitralo

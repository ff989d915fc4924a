#include "platform/numerics/DateTime.h"

#include "platform/clock/Clock.h"
#include "platform/numerics/NumericErrors.h"

#include <cmath>

namespace vitralo {

namespace {

constexpr double kMsPerDay = 86400000.0;

// Whole days and milliseconds of the day, rounded to the millisecond.
struct TDayAndMs {
    qint64 day = 0;
    qint64 ms = 0;
};

TDayAndMs Split(TDateTime value)
{
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        throw ERangeError(QStringLiteral("Invalid argument to date encode"));
    const double whole = std::trunc(value);
    qint64 day = static_cast<qint64>(whole);
    qint64 ms = static_cast<qint64>(std::nearbyint(std::fabs(value - whole) * kMsPerDay));
    if (ms >= 86400000) {
        ms -= 86400000;
        day += value < 0 ? -1 : 1;
    }
    return {day, ms};
}

} // namespace

QDate DateTimeEpoch() { return QDate(1899, 12, 30); }

QDate FirstDate() { return QDate(1, 1, 1); }

QDate LastDate() { return QDate(9999, 12, 31); }

TDateTime QDateToDateTime(const QDate& date) { return static_cast<double>(DateTimeEpoch().daysTo(date)); }

TDateTime QTimeToDateTime(const QTime& time) { return time.msecsSinceStartOfDay() / kMsPerDay; }

TDateTime QDateTimeToDateTime(const QDateTime& dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const double day = QDateToDateTime(local.date());
    const double fraction = QTimeToDateTime(local.time());
    return day >= 0 ? day + fraction : day - fraction;
}

QDate DateTimeToQDate(TDateTime value) { return DateTimeEpoch().addDays(Split(value).day); }

QTime DateTimeToQTime(TDateTime value) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(Split(value).ms)); }

QDateTime DateTimeToQDateTime(TDateTime value)
{
    const TDayAndMs parts = Split(value);
    return QDateTime(
        DateTimeEpoch().addDays(parts.day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(parts.ms)), Qt::LocalTime);
}

TDateTime EncodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid() || date < FirstDate() || date > LastDate())
        throw ERangeError(QStringLiteral("Invalid argument to date encode"));
    return QDateToDateTime(date);
}

TDateTime Now() { return QDateTimeToDateTime(CurrentClock().CurrentDateTime()); }

TDateTime Date() { return QDateToDateTime(CurrentClock().CurrentDateTime().date()); }

TDateTime DateOf(TDateTime value) { return std::trunc(value); }

TDateTime TimeOf(TDateTime value) { return std::fabs(value - std::trunc(value)); }

} // namespace vitralo

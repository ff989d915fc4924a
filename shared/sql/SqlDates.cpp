#include "shared/sql/SqlDates.h"

#include <QDate>
#include <QTime>

namespace vitralo {

QVariant DateToSqlVariant(bool quoted, TDateTime value)
{
    // Date and time are taken apart, not as a local QDateTime: a time that the
    // clock skips when summer time starts would come out shifted by an hour.
    const QDate date = DateTimeToQDate(value);
    if (date.year() <= 1900)
        return {};
    const QString text =
        date.toString(QStringLiteral("yyyy-MM-dd ")) + DateTimeToQTime(value).toString(QStringLiteral("hh:mm:ss"));
    return quoted ? QStringLiteral("'%1'").arg(text) : text;
}

QString SqlDateLiteral(bool quoted, TDateTime value)
{
    const QVariant text = DateToSqlVariant(quoted, value);
    return text.isValid() ? text.toString() : QStringLiteral("NULL");
}

namespace {

// The number at 1-based position `from` of `length` characters, or `fallback`.
int FieldAt(const QString& text, int from, int length, int fallback)
{
    bool ok = false;
    const int value = text.mid(from - 1, length).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QVariant SqlTextToDate(const QString& text)
{
    if (text == QLatin1String("NULL"))
        return {};
    const QString body = text.startsWith(QLatin1Char('\'')) ? text.mid(1) : text;
    const int year = FieldAt(body, 1, 4, 1900);
    if (year == 0)
        return 0;
    const QDate date(year, FieldAt(body, 6, 2, 1), FieldAt(body, 9, 2, 1));
    const QTime time(FieldAt(body, 12, 2, 0), FieldAt(body, 15, 2, 0), FieldAt(body, 18, 2, 0));
    // A server's broken date text reads as no date rather than failing the read.
    if (!date.isValid() || !time.isValid())
        return {};
    // Built from its parts: a local QDateTime would move a time in the hour
    // that summer time skips.
    const TDateTime day = QDateToDateTime(date);
    return day >= 0 ? day + QTimeToDateTime(time) : day - QTimeToDateTime(time);
}

QString AndFilters(const QString& a, const QString& b)
{
    if (!a.isEmpty() && !b.isEmpty())
        return QStringLiteral("(%1) AND (%2)").arg(a, b);
    return a.isEmpty() ? b : a;
}

} // namespace vitralo

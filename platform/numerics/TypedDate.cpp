#include "platform/numerics/TypedDate.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vitralo {

namespace {

// The digit runs of the text, or nothing when it holds a letter or another
// character that no date is typed with.
std::optional<QStringList> DigitRuns(const QString& text)
{
    QStringList runs;
    QString run;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            run += c;
            continue;
        }
        if (c.isLetterOrNumber() || !c.isPrint())
            return std::nullopt;
        if (!run.isEmpty())
            runs << std::exchange(run, QString());
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

// Digits run together: two for the day, two for the month, the rest (two
// or four) for the year, in the pattern's order.
std::optional<QStringList> SplitRunTogether(const QString& digits, const std::array<TDatePart, 3>& order)
{
    if (digits.size() != 8 && digits.size() != 6)
        return std::nullopt;
    const qsizetype yearWidth = digits.size() - 4;
    QStringList runs;
    qsizetype at = 0;
    for (const TDatePart part : order) {
        const qsizetype width = part == TDatePart::Year ? yearWidth : 2;
        runs << digits.mid(at, width);
        at += width;
    }
    return runs;
}

} // namespace

std::array<TDatePart, 3> DatePartOrder(const QString& shortDateFormat)
{
    std::array<std::pair<qsizetype, TDatePart>, 3> parts {{{shortDateFormat.indexOf(QLatin1Char('d')), TDatePart::Day},
        {shortDateFormat.indexOf(QLatin1Char('M')), TDatePart::Month},
        {shortDateFormat.indexOf(QLatin1Char('y')), TDatePart::Year}}};
    // A part the pattern lacks keeps its place in day, month, year.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].first < 0)
            parts[i].first = static_cast<qsizetype>(i);
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return {parts[0].second, parts[1].second, parts[2].second};
}

int ExpandTwoDigitYear(int year, int currentYear)
{
    const int windowStart = currentYear - 50;
    int full = year + windowStart / 100 * 100;
    if (full < windowStart)
        full += 100;
    return full;
}

TTypedDate ReadTypedDate(const QString& text, const QString& shortDateFormat, const QDate& today)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const TTypedDate notADate {TTypedDate::TKind::NotADate, {}};
    const std::array<TDatePart, 3> order = DatePartOrder(shortDateFormat);
    std::optional<QStringList> runs = DigitRuns(trimmed);
    if (runs && runs->size() == 1)
        runs = SplitRunTogether(runs->front(), order);
    if (!runs || runs->size() < 2 || runs->size() > 3)
        return notADate;

    int day = 0;
    int month = 0;
    int year = today.year();
    qsizetype next = 0;
    for (const TDatePart part : order) {
        // Day and month alone: the year is this year's.
        if (part == TDatePart::Year && runs->size() == 2)
            continue;
        const QString& run = runs->at(next++);
        const int value = run.toInt();
        if (part == TDatePart::Year) {
            if (run.size() == 4)
                year = value;
            else if (run.size() <= 2)
                year = ExpandTwoDigitYear(value, today.year());
            else
                return notADate;
        } else if (run.size() > 2) {
            return notADate;
        } else if (part == TDatePart::Day) {
            day = value;
        } else {
            month = value;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return notADate;
    return {TTypedDate::TKind::Date, date};
}

} // namespace vitralo

#include "platform/numerics/TypedDate.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace vitralo {

namespace {

using TDigitRuns = std::vector<std::pair<qsizetype, qsizetype>>;

// Where each run of digits stands in text[from, to), or nothing when the
// text holds a character between them that `isMark` refuses.
template <typename TIsMark>
std::optional<TDigitRuns> DigitRuns(const QString& text, qsizetype from, qsizetype to, TIsMark isMark)
{
    TDigitRuns runs;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            if (runs.empty() || runs.back().second != i)
                runs.emplace_back(i, i + 1);
            else
                runs.back().second = i + 1;
        } else if (!isMark(c)) {
            return std::nullopt;
        }
    }
    return runs;
}

// The date the parts of the text give: a year of one or two digits in the
// fifty-year window, day and month alone in today's year.
TTypedDate DateOfParts(const QString& text, const std::vector<TTypedDatePart>& parts, const QDate& today)
{
    const TTypedDate notADate {TTypedDate::TKind::NotADate, {}};
    if (parts.empty())
        return notADate;
    int day = 0;
    int month = 0;
    int year = today.year();
    for (const TTypedDatePart& part : parts) {
        const qsizetype width = part.End - part.Start;
        const int value = text.mid(part.Start, width).toInt();
        if (part.Part == TDatePart::Year) {
            if (width == 4)
                year = value;
            else if (width <= 2)
                year = ExpandTwoDigitYear(value, today.year());
            else
                return notADate;
        } else if (width > 2) {
            return notADate;
        } else if (part.Part == TDatePart::Day) {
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

std::vector<TTypedDatePart> TypedDateParts(const QString& text, const QString& shortDateFormat)
{
    // The blanks around the date are no part of it.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).isSpace())
        ++from;
    while (to > from && text.at(to - 1).isSpace())
        --to;
    // A letter, another digit or a character that does not print is no
    // mark, unless the pattern writes it itself.
    const QString marks = ShortDateMarks(shortDateFormat);
    const std::optional<TDigitRuns> runs = DigitRuns(
        text, from, to, [&marks](QChar c) { return (!c.isLetterOrNumber() && c.isPrint()) || marks.contains(c); });
    if (!runs || runs->empty() || runs->size() > 3)
        return {};
    const std::array<TDatePart, 3> order = DatePartOrder(shortDateFormat);
    std::vector<TTypedDatePart> parts;
    if (runs->size() == 1) {
        // Digits run together: two for the day, two for the month, the rest
        // (two or four) for the year.
        const qsizetype length = runs->front().second - runs->front().first;
        if (length != 8 && length != 6)
            return {};
        qsizetype at = runs->front().first;
        for (const TDatePart part : order) {
            const qsizetype width = part == TDatePart::Year ? length - 4 : 2;
            parts.push_back({part, at, at + width});
            at += width;
        }
        return parts;
    }
    size_t next = 0;
    for (const TDatePart part : order) {
        // Day and month alone: no year.
        if (part == TDatePart::Year && runs->size() == 2)
            continue;
        parts.push_back({part, runs->at(next).first, runs->at(next).second});
        ++next;
    }
    return parts;
}

TTypedDate ReadTypedDate(const QString& text, const QString& shortDateFormat, const QDate& today)
{
    if (text.trimmed().isEmpty())
        return {};
    return DateOfParts(text, TypedDateParts(text, shortDateFormat), today);
}

std::optional<QDate> ReadShortDate(const QString& text, const QString& shortDateFormat, const QDate& today)
{
    const std::vector<TTypedDatePart> parts = TypedDateParts(text, shortDateFormat);
    // Day, month and year, each in digits of its own.
    if (parts.size() != 3 || parts[0].End == parts[1].Start)
        return std::nullopt;
    const TTypedDate typed = DateOfParts(text, parts, today);
    if (!typed.IsDate())
        return std::nullopt;
    return typed.Date;
}

std::optional<QDate> ReadDateOfAnyOrder(const QString& text, const QDate& today)
{
    // Between the numbers anything but digits: the marks and the words of
    // whichever locale wrote the date.
    const std::optional<TDigitRuns> runs = DigitRuns(text, 0, text.size(), [](QChar c) { return !c.isNumber(); });
    if (!runs || runs->size() != 3)
        return std::nullopt;
    constexpr TDatePart Day = TDatePart::Day;
    constexpr TDatePart Month = TDatePart::Month;
    constexpr TDatePart Year = TDatePart::Year;
    std::optional<QDate> agreed;
    for (const std::array<TDatePart, 3>& order :
        {std::array {Day, Month, Year}, std::array {Month, Day, Year}, std::array {Year, Month, Day}}) {
        std::vector<TTypedDatePart> parts;
        for (size_t i = 0; i < order.size(); ++i)
            parts.push_back({order[i], runs->at(i).first, runs->at(i).second});
        const TTypedDate typed = DateOfParts(text, parts, today);
        if (!typed.IsDate())
            continue;
        if (agreed && *agreed != typed.Date)
            return std::nullopt;
        agreed = typed.Date;
    }
    return agreed;
}

QString ShortDateMarks(const QString& shortDateFormat)
{
    QString marks;
    for (const QChar c : shortDateFormat)
        if (c != u'd' && c != u'M' && c != u'y' && c != u'\'' && !marks.contains(c))
            marks += c;
    return marks;
}

} // namespace vitralo

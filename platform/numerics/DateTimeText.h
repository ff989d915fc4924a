#pragma once

#include "platform/numerics/DateTime.h"
#include "platform/numerics/ProgramFormat.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vitralo {

// A date-time through a pattern of the original (letters in any case):
// d dd (day), ddd dddd (day name), ddddd (short date), m mm (month, or the
// minute right after an hour), mmm mmmm (month name), yy yyyy, h hh, n nn,
// s ss, z zzz, am/pm and a/p (12-hour clock), c (short date and, when not
// midnight, the time), '/' and ':' the settings' separators, text in quotes
// literal. Fields are decoded without time zone, as the value stands.
QString FormatDateTime(const QString& format, TDateTime value);
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);

// The date in the program format's short date.
QString DateToStr(TDateTime value);
QString DateToStr(const QDate& date);

// A date in the program format's short date, as DateToStr writes it or an
// older file holds it with a two-digit year (ReadShortDate, today's date from
// the current clock). Nothing when the text is no whole date.
std::optional<QDate> TextToDate(const QString& text);
// The same date, followed or not by a time: hours and minutes, maybe seconds,
// separated by ':' or the program format's time separator.
std::optional<QDateTime> TextToDateTime(const QString& text);

} // namespace vitralo

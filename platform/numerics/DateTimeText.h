#pragma once

#include "platform/numerics/DateTime.h"
#include "platform/numerics/ProgramFormat.h"

#include <QString>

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

} // namespace vitralo

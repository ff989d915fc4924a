#pragma once

#include "platform/numerics/ProgramFormat.h"

#include <QChar>
#include <QString>

namespace vitralo {

// The text as a number in the program format; the default when the text is
// empty or not a number. Never raises.
double TextToFloatOr(const QString& text, double defaultValue);

// The text is a valid integer / float in the program format / float with '.'.
bool IsIntegerText(const QString& text);
bool IsFloatText(const QString& text);
bool IsFloatTextDot(const QString& text);

// A number written with '.' as decimal mark, read whatever the program's
// separator: every '.' becomes that separator first. 0 / the default for bad text.
double DotTextToFloat(const QString& text);
double DotTextToFloatOr(const QString& text, double defaultValue);

// The general float text with the given decimal separator in place of the
// program's ("2.5" with '.', whatever the locale).
QString FloatToTextSep(QChar separator, double value);

// A number with either mark: with ',' settings every '.' becomes ',', else
// every ',' becomes '.'; then a strict conversion (EConvertError on bad text;
// thousands separators are not supported).
double TextToFloatAnySep(const QString& text, const TFormatSettings& settings);
double TextToFloatAnySepOr(const QString& text, const TFormatSettings& settings, double defaultValue);

} // namespace vitralo

#pragma once

#include "platform/numerics/ProgramFormat.h"

#include <QString>

namespace vitralo {

// The general float text of the original: up to 15 significant digits,
// trailing zeros dropped, no thousands separators, scientific form "1E-5" /
// "1.5E20" when the decimal exponent is below -4 or above 15; "NAN", "INF",
// "-INF". The program format's decimal separator unless settings are given.
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings& settings);

// A number written through a pattern of the original: '0' a digit always
// shown, '#' a digit shown when significant, '.' the decimal separator, ','
// anywhere switches on thousands separators, "E+00"/"E-00" scientific form,
// texts in quotes literal, up to three sections "positive;negative;zero".
// Decimals are rounded half away from zero on the exact value of the double.
// An empty pattern gives FloatToStr.
QString FormatFloat(const QString& format, double value);
QString FormatFloat(const QString& format, double value, const TFormatSettings& settings);

// Text to number as the original reads it: blanks around, an optional sign,
// digits with the settings' decimal separator, an optional exponent; no
// thousands separators.
bool TryStrToFloat(const QString& text, double& value);
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings);
// EConvertError "'%s' is not a valid floating point value" on bad text.
double StrToFloat(const QString& text);
double StrToFloat(const QString& text, const TFormatSettings& settings);
double StrToFloatDef(const QString& text, double defaultValue);
double StrToFloatDef(const QString& text, double defaultValue, const TFormatSettings& settings);

} // namespace vitralo

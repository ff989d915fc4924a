#include "shared/utils/NumberText.h"

#include "platform/numerics/FloatText.h"
#include "platform/numerics/IntText.h"

namespace vitralo {

namespace {

QString WithProgramSeparator(const QString& dotText)
{
    const QChar separator = DecimalSeparator();
    if (separator == u'.')
        return dotText;
    QString text = dotText;
    text.replace(u'.', separator);
    return text;
}

QString WithSettingsSeparator(const QString& text, const TFormatSettings& settings)
{
    QString converted = text;
    if (settings.DecimalSeparator == u',')
        converted.replace(u'.', u',');
    else
        converted.replace(u',', u'.');
    return converted;
}

} // namespace

double TextToFloatOr(const QString& text, double defaultValue) { return StrToFloatDef(text, defaultValue); }

bool IsIntegerText(const QString& text) { return StrToIntDef(text, 1) == StrToIntDef(text, 2); }

bool IsFloatText(const QString& text) { return TextToFloatOr(text, 1) == TextToFloatOr(text, 2); }

bool IsFloatTextDot(const QString& text) { return DotTextToFloatOr(text, 1) == DotTextToFloatOr(text, 2); }

double DotTextToFloat(const QString& text) { return DotTextToFloatOr(text, 0); }

double DotTextToFloatOr(const QString& text, double defaultValue)
{
    return TextToFloatOr(WithProgramSeparator(text), defaultValue);
}

QString FloatToTextSep(QChar separator, double value)
{
    QString text = FloatToStr(value);
    const QChar programSeparator = DecimalSeparator();
    if (separator != programSeparator)
        text.replace(programSeparator, separator);
    return text;
}

double TextToFloatAnySep(const QString& text, const TFormatSettings& settings)
{
    return StrToFloat(WithSettingsSeparator(text, settings), settings);
}

double TextToFloatAnySepOr(const QString& text, const TFormatSettings& settings, double defaultValue)
{
    return StrToFloatDef(WithSettingsSeparator(text, settings), defaultValue, settings);
}

} // namespace vitralo

#include "platform/numerics/ProgramFormat.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace vitralo {

namespace {

QChar FirstOr(const QString& text, QChar fallback) { return text.size() == 1 ? text.at(0) : fallback; }

// A run of one letter of a Qt date or time pattern, outside its quoted text.
struct TPatternField {
    QChar Letter;
    qsizetype Start;
    qsizetype Length;
};

std::vector<TPatternField> PatternFields(const QString& pattern)
{
    std::vector<TPatternField> fields;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || !c.isLetter())
            continue;
        if (!fields.empty() && fields.back().Letter == c && fields.back().Start + fields.back().Length == i)
            ++fields.back().Length;
        else
            fields.push_back({c, i, 1});
    }
    return fields;
}

// The pattern with its year in four digits, the rest as it is: a date the
// program writes and reads back stays in its century.
QString WithFourDigitYear(const QString& pattern)
{
    QString result = pattern;
    const std::vector<TPatternField> fields = PatternFields(pattern);
    for (auto field = fields.rbegin(); field != fields.rend(); ++field)
        if (field->Letter == u'y')
            result.replace(field->Start, field->Length, QStringLiteral("yyyy"));
    return result;
}

// Whether the pattern writes a day or a month in letters ("d MMM yyyy" of
// the C and POSIX locales).
bool WritesNames(const QString& pattern)
{
    const std::vector<TPatternField> fields = PatternFields(pattern);
    return std::any_of(fields.begin(), fields.end(),
        [](const TPatternField& field) { return (field.Letter == u'd' || field.Letter == u'M') && field.Length >= 3; });
}

// The mark the time pattern writes between the hour and the minute; ':'
// where it writes none of its own: words or blanks ("HH 'h' mm"), which the
// program could not read back.
QChar TimeSeparatorOf(const QString& pattern)
{
    const std::vector<TPatternField> fields = PatternFields(pattern);
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        if (fields[i].Letter != u'h' && fields[i].Letter != u'H')
            continue;
        const qsizetype hourEnd = fields[i].Start + fields[i].Length;
        const TPatternField& next = fields[i + 1];
        if (next.Letter != u'm' || next.Start != hourEnd + 1)
            break;
        const QChar mark = pattern.at(hourEnd);
        if (!mark.isSpace() && !mark.isNumber() && mark != u'\'')
            return mark;
        break;
    }
    return u':';
}

} // namespace

TFormatSettings FormatSettingsOf(const QLocale& locale)
{
    // Dates are written in digits, so that the program reads back what it
    // writes: where the desktop's dates name the month (the C and POSIX
    // time locales, whatever the language), as a Romanian office writes
    // them. Numbers keep the desktop's marks.
    const QLocale dates =
        WritesNames(locale.dateFormat(QLocale::ShortFormat)) ? QLocale(QLocale::Romanian, QLocale::Romania) : locale;
    TFormatSettings settings;
    settings.DecimalSeparator = FirstOr(locale.decimalPoint(), u'.');
    settings.ThousandSeparator = FirstOr(locale.groupSeparator(), u',');
    if (settings.ThousandSeparator == settings.DecimalSeparator)
        settings.ThousandSeparator = settings.DecimalSeparator == u'.' ? u',' : u'.';
    settings.ShortDateFormat = WithFourDigitYear(dates.dateFormat(QLocale::ShortFormat));
    for (const QChar c : settings.ShortDateFormat) {
        if (!c.isLetter()) {
            settings.DateSeparator = c;
            break;
        }
    }
    settings.TimeSeparator = TimeSeparatorOf(dates.timeFormat(QLocale::ShortFormat));
    return settings;
}

TFormatSettings InvariantFormat()
{
    TFormatSettings settings;
    settings.DecimalSeparator = u'.';
    settings.ThousandSeparator = u',';
    settings.DateSeparator = u'-';
    settings.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    return settings;
}

TFormatSettings& ProgramFormat()
{
    static TFormatSettings settings = FormatSettingsOf(QLocale::system());
    return settings;
}

QChar DecimalSeparator() { return ProgramFormat().DecimalSeparator; }

void SetDecimalSeparator(QChar separator) { ProgramFormat().DecimalSeparator = separator; }

void SetThousandSeparator(QChar separator) { ProgramFormat().ThousandSeparator = separator; }

ScopedDecimalSeparator::ScopedDecimalSeparator(QChar separator) : FSaved(DecimalSeparator())
{
    SetDecimalSeparator(separator);
}

ScopedDecimalSeparator::~ScopedDecimalSeparator() { SetDecimalSeparator(FSaved); }

ScopedProgramLocale::ScopedProgramLocale(const QLocale& locale) : FSavedFormat(ProgramFormat())
{
    ProgramFormat() = FormatSettingsOf(locale);
    QLocale::setDefault(locale);
}

ScopedProgramLocale::~ScopedProgramLocale()
{
    ProgramFormat() = FSavedFormat;
    QLocale::setDefault(FSavedLocale);
}

} // namespace vitralo

#include "platform/numerics/ProgramFormat.h"

#include <QLocale>

namespace vitralo {

namespace {

QChar FirstOr(const QString& text, QChar fallback) { return text.size() == 1 ? text.at(0) : fallback; }

// The pattern with its year in four digits, the rest as it is: a date the
// program writes and reads back stays in its century.
QString WithFourDigitYear(const QString& pattern)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u'y') {
            result += c;
            continue;
        }
        while (i + 1 < pattern.size() && pattern.at(i + 1) == u'y')
            ++i;
        result += QStringLiteral("yyyy");
    }
    return result;
}

} // namespace

TFormatSettings FormatSettingsOf(const QLocale& locale)
{
    // A session without a locale of its own (the "C" locale of a bare X
    // session) shows dates and times as a Romanian office expects them, not
    // as "13 Dec 2026"; its numbers keep the point.
    const QLocale dates = locale.language() == QLocale::C ? QLocale(QLocale::Romanian, QLocale::Romania) : locale;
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
    for (const QChar c : dates.timeFormat(QLocale::ShortFormat)) {
        if (!c.isLetter()) {
            settings.TimeSeparator = c;
            break;
        }
    }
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

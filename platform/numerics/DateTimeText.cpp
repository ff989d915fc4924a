#include "platform/numerics/DateTimeText.h"

#include "platform/numerics/TypedDate.h"

#include <QLocale>

namespace vitralo {

namespace {

QString Padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

qsizetype RunLength(const QString& format, qsizetype i, QChar letter)
{
    qsizetype n = 0;
    while (i + n < format.size() && format.at(i + n).toLower() == letter)
        ++n;
    return n;
}

bool StartsWithText(const QString& format, qsizetype i, const QString& token)
{
    return format.mid(i, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

class TDateTimeWriter {
public:
    TDateTimeWriter(TDateTime value, const TFormatSettings& settings)
        : FDate(DateTimeToQDate(value)), FTime(DateTimeToQTime(value)), FSettings(settings)
    {
    }

    QString Write(const QString& format)
    {
        FTwelveHour = format.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
            format.contains(QStringLiteral("a/p"), Qt::CaseInsensitive);
        QString out;
        QChar lastLetter;
        qsizetype i = 0;
        while (i < format.size()) {
            const QChar c = format.at(i);
            const QChar lower = c.toLower();
            if (c == u'"' || c == u'\'') {
                const qsizetype close = format.indexOf(c, i + 1);
                const qsizetype end = close < 0 ? format.size() : close;
                out += format.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            if (StartsWithText(format, i, QStringLiteral("am/pm"))) {
                out += FTime.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                if (c.isUpper())
                    out = out.left(out.size() - 2) + out.right(2).toUpper();
                i += 5;
                continue;
            }
            if (StartsWithText(format, i, QStringLiteral("a/p"))) {
                const QChar mark = FTime.hour() < 12 ? u'a' : u'p';
                out += c.isUpper() ? mark.toUpper() : mark;
                i += 3;
                continue;
            }
            if (c == u'/') {
                out += FSettings.DateSeparator;
                ++i;
                continue;
            }
            if (c == u':') {
                out += FSettings.TimeSeparator;
                ++i;
                continue;
            }
            if (!QStringLiteral("dmyhnszc").contains(lower)) {
                out += c;
                ++i;
                continue;
            }
            const qsizetype n = RunLength(format, i, lower);
            out += Field(lower, static_cast<int>(n), lastLetter == u'h');
            lastLetter = lower;
            i += n;
        }
        return out;
    }

private:
    QString Field(QChar letter, int count, bool afterHour) const
    {
        const QLocale locale;
        switch (letter.unicode()) {
        case u'd':
            if (count == 1)
                return QString::number(FDate.day());
            if (count == 2)
                return Padded(FDate.day(), 2);
            if (count == 3)
                return locale.dayName(FDate.dayOfWeek(), QLocale::ShortFormat);
            if (count == 4)
                return locale.dayName(FDate.dayOfWeek(), QLocale::LongFormat);
            if (count == 5)
                return ShortDate();
            return locale.toString(FDate, QLocale::LongFormat);
        case u'm':
            if (afterHour && count <= 2)
                return count == 1 ? QString::number(FTime.minute()) : Padded(FTime.minute(), 2);
            if (count == 1)
                return QString::number(FDate.month());
            if (count == 2)
                return Padded(FDate.month(), 2);
            if (count == 3)
                return locale.monthName(FDate.month(), QLocale::ShortFormat);
            return locale.monthName(FDate.month(), QLocale::LongFormat);
        case u'y':
            return count <= 2 ? Padded(FDate.year() % 100, 2) : Padded(FDate.year(), 4);
        case u'h': {
            int hour = FTime.hour();
            if (FTwelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            return count == 1 ? QString::number(hour) : Padded(hour, 2);
        }
        case u'n':
            return count == 1 ? QString::number(FTime.minute()) : Padded(FTime.minute(), 2);
        case u's':
            return count == 1 ? QString::number(FTime.second()) : Padded(FTime.second(), 2);
        case u'z':
            return count < 3 ? QString::number(FTime.msec()) : Padded(FTime.msec(), 3);
        case u'c': {
            QString text = ShortDate();
            if (FTime.msecsSinceStartOfDay() != 0)
                text += u' ' + Padded(FTime.hour(), 2) + FSettings.TimeSeparator + Padded(FTime.minute(), 2) +
                    FSettings.TimeSeparator + Padded(FTime.second(), 2);
            return text;
        }
        default:
            return QString();
        }
    }

    QString ShortDate() const { return QLocale::c().toString(FDate, FSettings.ShortDateFormat); }

    QDate FDate;
    QTime FTime;
    const TFormatSettings& FSettings;
    bool FTwelveHour = false;
};

} // namespace

QString FormatDateTime(const QString& format, TDateTime value)
{
    return FormatDateTime(format, value, ProgramFormat());
}

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings)
{
    return TDateTimeWriter(value, settings).Write(format);
}

QString DateToStr(TDateTime value) { return DateToStr(DateTimeToQDate(value)); }

QString DateToStr(const QDate& date) { return QLocale::c().toString(date, ProgramFormat().ShortDateFormat); }

std::optional<QDate> TextToDate(const QString& text)
{
    return ReadShortDate(text, ProgramFormat().ShortDateFormat, DateTimeToQDate(Date()));
}

std::optional<QDateTime> TextToDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (const std::optional<QDate> date = TextToDate(trimmed))
        return QDateTime(*date, QTime(0, 0));
    const qsizetype blank = trimmed.lastIndexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    QString time = trimmed.mid(blank + 1);
    time.replace(ProgramFormat().TimeSeparator, u':');
    for (const char* pattern : {"H:mm:ss", "H:mm"}) {
        const QTime read = QTime::fromString(time, QLatin1String(pattern));
        if (!read.isValid())
            continue;
        if (const std::optional<QDate> date = TextToDate(trimmed.left(blank)))
            return QDateTime(*date, read);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vitralo

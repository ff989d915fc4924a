#include "platform/numerics/DateTimeText.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

using namespace vitralo;

TEST(DateTimeText, PatternsOfTheOriginal)
{
    TFormatSettings settings;
    settings.DateSeparator = u'.';
    settings.TimeSeparator = u':';
    settings.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    const TDateTime value = QDateTimeToDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45), Qt::LocalTime));
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
        {"mm.yyyy", "03.2024"},
        {"DD/MM/YYYY", "05.03.2024"},
        {"d/m/yy", "5.3.24"},
        {"hh:mm", "14:07"}, // m right after the hour is the minute
        {"h:mm am/pm", "2:07 pm"},
        {"hh a/p", "02 p"},
        {"zzz", "045"},
        {"'ora' hh", "ora 14"},
        {"\"yyyy\"yyyy", "yyyy2024"},
        {"ddddd", "05.03.2024"},
        {"c", "05.03.2024 14:07:09"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.format), value, settings), c.expected) << c.format;
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 1, 2), settings), "02.01.2024");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", -1.25, settings), "1899-12-29 06:00:00");
}

// The program's short date keeps the desktop locale's order and separators,
// always with four digits of year; a session without a locale of its own
// writes dates as a Romanian office does. The time separator is the mark
// between the locale's hour and minute, ':' where it writes none of its own
// (words, a blank).
TEST(DateTimeText, ShortDatesOfDesktopLocalesHaveFourDigitsOfYear)
{
    const struct {
        const char* locale;
        const char* pattern;
        QChar separator;
        QChar time;
    } cases[] = {
        {"en_US", "M/d/yyyy", u'/', u':'}, {"de_DE", "dd.MM.yyyy", u'.', u':'}, {"ro_RO", "dd.MM.yyyy", u'.', u':'},
        {"C", "dd.MM.yyyy", u'.', u':'}, {"en_GB", "dd/MM/yyyy", u'/', u':'},
        {"ko_KR", "yyyy. M. d.", u'.', u':'}, // "AP h:mm"
        {"bg_BG", "d.MM.yyyy '\u0433'.", u'.', u':'}, // "H:mm '\u0447'."
        {"da_DK", "dd.MM.yyyy", u'.', u'.'}, {"fr_CA", "yyyy-MM-dd", u'-', u':'}, // "HH 'h' mm"
        {"nds_DE", "d.MM.yyyy", u'.', u'.'}, // "'Kl'. H.mm"
        {"as_IN", "d-M-yyyy", u'-', u'.'}, // "AP h.mm"
    };
    for (const auto& c : cases) {
        const TFormatSettings settings = FormatSettingsOf(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(settings.ShortDateFormat.toStdString(), c.pattern) << c.locale;
        EXPECT_EQ(settings.DateSeparator, c.separator) << c.locale;
        EXPECT_EQ(QString(settings.TimeSeparator).toStdString(), QString(c.time).toStdString()) << c.locale;
    }
}

// A date and a time in the program's short date, as grids and reports write
// them, read back; the time after the date may use the locale's separator.
TEST(DateTimeText, ShortDateAndTimeReadBack)
{
    FakeClock clock;
    clock.SetCurrentDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    ScopedProgramLocale danish(QLocale(QStringLiteral("da_DK")));
    const QDateTime moment(QDate(1970, 5, 1), QTime(14, 7, 9));
    const QString written = FormatDateTime("c", QDateTimeToDateTime(moment));
    EXPECT_EQ(written.toStdString(), "01.05.1970 14.07.09");
    const struct {
        QString text;
        QDateTime read; // invalid: none
    } cases[] = {
        {written, moment},
        {"01.05.1970 14:07:09", moment},
        {"01.05.1970 14:07", QDateTime(moment.date(), QTime(14, 7))},
        {"01.05.1970 9:05", QDateTime(moment.date(), QTime(9, 5))},
        {"01.05.1970", QDateTime(moment.date(), QTime(0, 0))},
        {"01.05.70 14:07", QDateTime(QDate(2070, 5, 1), QTime(14, 7))},
        {"01.05.1970 25:00", {}},
        {"01.05 14:07", {}},
        {"14:07", {}},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> read = TextToDateTime(c.text);
        EXPECT_EQ(read ? read->toString(Qt::ISODate).toStdString() : "(none)",
            c.read.isValid() ? c.read.toString(Qt::ISODate).toStdString() : "(none)")
            << c.text.toStdString();
    }
}

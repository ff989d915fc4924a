#include "platform/numerics/DateTimeText.h"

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

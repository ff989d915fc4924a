// Dates on desktops whose time locale is not their language's (LANG and
// LC_TIME set apart, as "LANG=en_US.UTF-8 LC_TIME=C.UTF-8"): the program's
// short date, a date box and a date typed into it, a new order's delivery
// date, a filter by date, the date of the last update check. Each desktop
// runs in a process of its own, as the program does: the system locale is
// read once per process.
#include "app/orders/FormCreareComanda.h"
#include "app/startup/VerificareActualizari.h"
#include "platform/numerics/DateTimeText.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/widgets/DateBox.h"
#include "support/DataSetTestSupport.h"
#include "support/FakeClock.h"
#include "support/ScriptedUi.h"
#include "support/TestsInChild.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vitralo {
namespace {

std::string Iso(const QDate& date) { return date.isValid() ? date.toString(Qt::ISODate).toStdString() : "(none)"; }
std::string Iso(const std::optional<QDate>& date) { return Iso(date.value_or(QDate())); }

// Run only by the test below, in a process of its own started under a
// desktop's locale (hence disabled), the short date it should write in
// VITRALO_TEST_SHORT_DATE.
TEST(DesktopTimeLocale, DISABLED_DatesUnderThisDesktop)
{
    const QDate day(2026, 12, 14);
    FakeClock clock;
    clock.SetCurrentDateTime(QDateTime(day, QTime(9, 0)));
    EXPECT_EQ(
        ProgramFormat().ShortDateFormat.toStdString(), qEnvironmentVariable("VITRALO_TEST_SHORT_DATE").toStdString())
        << "desktop's own short date: " << QLocale::system().dateFormat(QLocale::ShortFormat).toStdString();
    const QString written = DateToStr(day);
    EXPECT_FALSE(written.contains(QRegularExpression("\\p{L}"))) << written.toStdString() << ": digits only";
    EXPECT_EQ(Iso(TextToDate(written)), Iso(day)) << written.toStdString();

    // A date box set to the day shows it and reads it back; typed key by key, it takes it.
    QWidget window;
    auto* box = new TDateBox(false, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->SetValue(day);
    EXPECT_EQ(box->text(), written);
    EXPECT_EQ(Iso(box->Date()), Iso(day)) << "set, read back";
    box->Clear();
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
    for (const QChar c : written) {
        QTest::keyClicks(box, QString(c));
        QTest::qWait(20);
    }
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Iso(box->Date()), Iso(day)) << "typed " << box->text().toStdString();
    EXPECT_FALSE(box->IsMarked());

    // A new order proposes today, and takes what it proposes.
    const QTemporaryDir folder;
    TFormCreareComanda order(folder.filePath("Vitralo.ini"), day);
    EXPECT_EQ(Iso(order.DataLivrare()), Iso(day));
    EXPECT_TRUE(order.findChild<TDateBox*>("DateTimePicker1")->CheckDate(false));

    // A filter by the date written lists that day's row.
    auto table = testing::MakeTable({"A|a|1|1|2026-12-13", "B|b|2|2|2026-12-14", "C|c|3|3|2026-12-15"});
    const QString filter = "(Data >= '" + written + "') and (Data < '" + DateToStr(day.addDays(1)) + "')";
    EXPECT_NO_THROW({
        table->SetFilter(filter);
        table->SetFiltered(true);
    }) << filter.toStdString();
    EXPECT_EQ(testing::Column(*table, "Cod"), QStringList {"B"});

    // The daily update check runs once a day.
    ScriptedShell shell;
    for (const QDate& today : {day, day, day.addDays(1)})
        VerificareZilnica(shell, folder.path(), folder.path(), today);
    EXPECT_EQ(shell.Calls().size(), 2U) << "started on two days";
}

// The short date is the time locale's when it writes digits only, and the
// numeric Romanian one of a bare session when it writes the month in
// letters ("d MMM yyyy" of C and POSIX), whatever the language; under each,
// dates come back as written.
TEST(DesktopTimeLocale, DatesComeBackWhateverTheTimeLocale)
{
    const struct {
        const char* lang;
        const char* time; // LC_TIME; null: none of its own
        const char* shortDate;
    } desktops[] = {
        {"en_US.UTF-8", "C.UTF-8", "dd.MM.yyyy"},
        {"ro_RO.UTF-8", "POSIX", "dd.MM.yyyy"},
        {"de_DE.UTF-8", "C", "dd.MM.yyyy"},
        {"C.UTF-8", "en_US.UTF-8", "M/d/yyyy"},
        {"ro_RO.UTF-8", "en_US.UTF-8", "M/d/yyyy"},
        {"en_US.UTF-8", "de_DE.UTF-8", "dd.MM.yyyy"},
        {"en_US.UTF-8", nullptr, "M/d/yyyy"},
        {"C.UTF-8", nullptr, "dd.MM.yyyy"},
    };
    const QStringList tests {"DesktopTimeLocale.DISABLED_DatesUnderThisDesktop"};
    std::vector<std::unique_ptr<QProcess>> children;
    for (const auto& desktop : desktops) {
        QStringList locale {QStringLiteral("LANG=") + desktop.lang};
        if (desktop.time)
            locale << QStringLiteral("LC_TIME=") + desktop.time;
        QProcessEnvironment environment = testing::EnvironmentWithLocale(locale);
        environment.insert("VITRALO_TEST_SHORT_DATE", desktop.shortDate);
        children.push_back(testing::StartTestsInChild(environment, tests, true));
    }
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_TRUE(testing::RanAndPassed(*children[i], tests))
            << "LANG=" << desktops[i].lang << " LC_TIME=" << (desktops[i].time ? desktops[i].time : "(none)");
}

} // namespace
} // namespace vitralo

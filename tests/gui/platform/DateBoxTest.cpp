// The program's date box with the keyboard: dates typed key by key into an
// empty box and over a date, with today in a 30-day month and in February;
// what is no date; the arrows, the calendar keys and what the listeners hear.
#include "platform/widgets/DateBox.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/DesktopLocales.h"
#include "support/FakeClock.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vitralo {
namespace {

using testing::TypeKey;

const QDate November(2025, 11, 15); // a month of 30 days
const QDate February(2026, 2, 10);

// A value as the tests print it.
std::string Shown(const QVariant& value)
{
    return value.isValid() ? value.toDate().toString(Qt::ISODate).toStdString() : "(none)";
}
std::string Shown(const QDate& date) { return Shown(date.isValid() ? QVariant(date) : QVariant()); }

// The date box between two edits, the keyboard in the first edit.
class DateBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedFormat = ProgramFormat().ShortDateFormat;
        ProgramFormat().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        SetToday(February);
        Window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(Window.get());
        Before = new QLineEdit(Window.get());
        Before->setObjectName("before");
        After = new QLineEdit(Window.get());
        After->setObjectName("after");
        layout->addWidget(Before);
        layout->addWidget(After);
        NewDateBox();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        QApplication::setActiveWindow(Window.get());
        Before->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
    }

    void TearDown() override
    {
        Window.reset();
        ProgramFormat().ShortDateFormat = SavedFormat;
    }

    void SetToday(const QDate& today) { Clock.SetCurrentDateTime(QDateTime(today, QTime(9, 30))); }

    // A new box between the two edits, made under the program's format of now.
    void NewDateBox()
    {
        delete Date;
        Date = new TDateBox(false, Window.get());
        Date->setObjectName("date");
        static_cast<QHBoxLayout*>(Window->layout())->insertWidget(1, Date);
        QWidget::setTabOrder(Before, Date);
        QWidget::setTabOrder(Date, After);
        QObject::connect(Date, &TDateBox::ValueChanged, [this] { Told.push_back(Shown(Date->Value())); });
        Date->show();
    }

    // Types the text key by key into the control that has the keyboard.
    static void Type(const QString& text)
    {
        for (const QChar c : text) {
            // A letter beyond ASCII has no key of its own: its text is typed.
            if (c.unicode() < 128)
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
            QTest::qWait(20);
        }
    }

    // The box reached by Tab from the edit before it.
    void TabIntoTheBox()
    {
        Before->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        ASSERT_EQ(TypeKey(Qt::Key_Tab), "date");
    }

    QCalendarWidget* Calendar() const { return Date->calendarWidget(); }

    FakeClock Clock;
    QString SavedFormat;
    std::unique_ptr<QWidget> Window;
    QLineEdit* Before = nullptr;
    TDateBox* Date = nullptr;
    QLineEdit* After = nullptr;
    // Value() each time ValueChanged came.
    std::vector<std::string> Told;
};

// The date typed is the date the box takes, whatever it held before and
// whatever month today is: days 29 to 31, with and without separators, a
// two-digit year. An impossible date stays as typed, marked, and gives no
// value. Tab leaves the box at once and the box keeps what was typed.
TEST_F(DateBoxTest, TheDateTypedKeyByKeyIsTheDateTaken)
{
    const QDate none;
    const struct {
        QDate today;
        QDate before;
        const char* keys;
        QDate taken; // none: no date
    } cases[] = {
        {November, none, "31.12.2025", {2025, 12, 31}},
        {November, none, "31122025", {2025, 12, 31}},
        {November, none, "30.11.2025", {2025, 11, 30}},
        {November, none, "29.01.2026", {2026, 1, 29}},
        {November, none, "31.11.2025", none},
        {November, {2025, 11, 15}, "31.10.2025", {2025, 10, 31}},
        {February, none, "31.01.2026", {2026, 1, 31}},
        {February, none, "30.03.2026", {2026, 3, 30}},
        {February, none, "31012026", {2026, 1, 31}},
        {February, none, "29.02.2026", none},
        {February, none, "29.02.2028", {2028, 2, 29}},
        {February, {2026, 2, 10}, "31.01.2026", {2026, 1, 31}},
        {February, {2026, 2, 10}, "31.03.2026", {2026, 3, 31}},
        {February, {2026, 2, 10}, "31032026", {2026, 3, 31}},
        {February, {2026, 2, 10}, "30.04.2026", {2026, 4, 30}},
        {February, {2026, 2, 10}, "31.04.2026", none},
        {February, {2026, 2, 10}, "29.02.2027", none},
        {February, {2026, 2, 10}, "05.12.25", {2025, 12, 5}},
        {February, none, "5.3.2025", {2025, 3, 5}},
        {{2026, 12, 14}, {2026, 12, 14}, "05.01.2027", {2027, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (c.today.toString("dd.MM.yyyy") + ": " + c.before.toString("dd.MM.yyyy") + " + " + c.keys).toStdString());
        SetToday(c.today);
        Date->SetValue(c.before);
        Told.clear();
        TabIntoTheBox();
        Type(QString::fromLatin1(c.keys));
        EXPECT_EQ(Shown(Date->Value()), Shown(c.taken)) << "as typed, before leaving";
        EXPECT_EQ(TypeKey(Qt::Key_Tab), "after") << "Tab leaves at once";
        EXPECT_EQ(Shown(Date->Value()), Shown(c.taken));
        if (c.taken.isValid()) {
            EXPECT_EQ(Date->text(), c.taken.toString("dd.MM.yyyy")) << "written in the program's format";
            EXPECT_FALSE(Date->IsMarked());
        } else {
            EXPECT_EQ(Date->text().toStdString(), c.keys) << "an impossible date stays as typed";
            EXPECT_TRUE(Date->IsNotADate());
            EXPECT_TRUE(Date->IsMarked()) << "and shows that it is no date";
        }
        if (c.taken != c.before) {
            ASSERT_FALSE(Told.empty());
            EXPECT_EQ(Told.back(), Shown(c.taken)) << "the listeners hear of the date typed";
        }
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), "date") << "Shift+Tab comes back";
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), "before") << "and leaves at once";
    }
}

// A half-typed date is no date: it is not told while the user types on, and
// leaving the box marks it and tells no value; erased, the box is empty.
TEST_F(DateBoxTest, HalfTypedDateIsNoDate)
{
    TabIntoTheBox();
    Type("05.12");
    EXPECT_EQ(Shown(Date->Value()), "2026-12-05") << "day and month alone: this year";
    Type(".20");
    EXPECT_TRUE(Told.empty()) << "nothing told while typing";
    Type("2");
    EXPECT_TRUE(Date->IsNotADate()) << "a year of three digits";
    EXPECT_FALSE(Date->IsMarked()) << "not marked while typing";
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "after");
    EXPECT_TRUE(Date->IsMarked());
    EXPECT_TRUE(Told.empty()) << "no value was ever taken";
    EXPECT_FALSE(Date->CheckDate()) << "the caller takes nothing from it";
    EXPECT_EQ(QApplication::focusWidget(), Date) << "the box has the keyboard to be mended";
    TypeKey(Qt::Key_End);
    Type("6");
    EXPECT_FALSE(Date->IsMarked()) << "typing takes the mark away";
    TypeKey(Qt::Key_Return);
    EXPECT_EQ(Shown(Date->Value()), "2026-12-05");
    EXPECT_EQ(Told, std::vector<std::string> {"2026-12-05"});
    // Erased by keys, it is empty, and says so.
    TypeKey(Qt::Key_A, Qt::ControlModifier);
    TypeKey(Qt::Key_Backspace);
    EXPECT_TRUE(Date->IsEmpty());
    EXPECT_TRUE(Date->CheckDate());
    EXPECT_FALSE(Date->CheckDate(false)) << "where a date is needed, empty is no date";
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "after");
    ASSERT_EQ(Told.size(), 2U);
    EXPECT_EQ(Told.back(), "(none)");
}

// Up and Down on the blank start today's date; on a date they step the part
// under the cursor, which stays selected for the next arrow or digits.
// Ctrl+Delete empties the box.
TEST_F(DateBoxTest, ArrowsStepThePartUnderTheCursor)
{
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(key == Qt::Key_Up ? "Up" : "Down");
        Date->Clear();
        TabIntoTheBox();
        Told.clear();
        EXPECT_EQ(TypeKey(key), "date");
        EXPECT_EQ(Shown(Date->Value()), Shown(February));
        EXPECT_EQ(Told, std::vector {Shown(February)});
        TypeKey(key);
        EXPECT_EQ(Shown(Date->Value()), Shown(February.addDays(key == Qt::Key_Up ? 1 : -1)));
        Type("25");
        EXPECT_EQ(Shown(Date->Value()), "2026-02-25");
    }
    // The month, then the year, of a date typed without separators.
    Date->Clear();
    TabIntoTheBox();
    Type("31012026");
    Date->setCursorPosition(3);
    TypeKey(Qt::Key_Up);
    EXPECT_EQ(Date->text(), "28.02.2026") << "January's last day steps to February's";
    EXPECT_EQ(Date->selectedText(), "02");
    Date->setCursorPosition(8);
    TypeKey(Qt::Key_Down);
    EXPECT_EQ(Date->text(), "28.02.2025");
    EXPECT_EQ(Date->selectedText(), "2025");
    // A text that is no date is not stepped into another.
    TypeKey(Qt::Key_A, Qt::ControlModifier);
    Type("31.04.2026");
    TypeKey(Qt::Key_Up);
    EXPECT_EQ(Date->text(), "31.04.2026");
    Told.clear();
    EXPECT_EQ(TypeKey(Qt::Key_Delete, Qt::ControlModifier), "date");
    EXPECT_TRUE(Date->IsEmpty());
    EXPECT_FALSE(Date->IsMarked());
}

// Stepping stops at the first and the last day a date can be, whichever part
// the cursor is in: the box never writes a date it would read back as another.
TEST_F(DateBoxTest, StepsStopAtTheFirstAndTheLastDay)
{
    const struct {
        const char* date;
        int cursor; // in the day, the month or the year
        Qt::Key key;
        const char* stepped;
    } cases[] = {
        {"01.01.0001", 0, Qt::Key_Down, "01.01.0001"},
        {"15.01.0001", 3, Qt::Key_Down, "01.01.0001"},
        {"15.06.0001", 8, Qt::Key_Down, "01.01.0001"},
        {"31.12.9999", 0, Qt::Key_Up, "31.12.9999"},
        {"15.12.9999", 3, Qt::Key_Up, "31.12.9999"},
        {"15.06.9999", 8, Qt::Key_Up, "31.12.9999"},
        // Short of the ends, a step as any other.
        {"02.01.0001", 0, Qt::Key_Down, "01.01.0001"},
        {"15.06.0002", 8, Qt::Key_Down, "15.06.0001"},
        {"15.06.9998", 8, Qt::Key_Up, "15.06.9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + (c.key == Qt::Key_Up ? " Up" : " Down") + " at " + std::to_string(c.cursor));
        Date->SetValue(QDate::fromString(c.date, "dd.MM.yyyy"));
        TabIntoTheBox();
        Date->setCursorPosition(c.cursor);
        for (int step = 0; step < 2; ++step) {
            TypeKey(c.key);
            EXPECT_EQ(Date->text().toStdString(), c.stepped);
            EXPECT_EQ(Shown(Date->Value()), Shown(QDate::fromString(c.stepped, "dd.MM.yyyy"))) << "read back";
            EXPECT_FALSE(Date->IsMarked());
            if (std::string(c.stepped) != "01.01.0001" && std::string(c.stepped) != "31.12.9999")
                break;
        }
    }
}

// F4 and Alt+Down open the calendar on today's month with today marked, the
// box still empty; Escape closes it empty, Enter takes the day marked.
TEST_F(DateBoxTest, CalendarKeysOpenOnTodaysMonth)
{
    TabIntoTheBox();
    for (const auto& [key, modifiers] : {std::pair(Qt::Key_F4, Qt::KeyboardModifiers(Qt::NoModifier)),
             std::pair(Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier))}) {
        SCOPED_TRACE(key == Qt::Key_F4 ? "F4" : "Alt+Down");
        TypeKey(key, modifiers);
        ASSERT_TRUE(Calendar()->isVisible());
        EXPECT_EQ(Calendar()->yearShown(), February.year());
        EXPECT_EQ(Calendar()->monthShown(), February.month());
        EXPECT_EQ(Shown(Calendar()->selectedDate()), Shown(February));
        EXPECT_TRUE(Date->IsEmpty());
        TypeKey(Qt::Key_Escape);
        EXPECT_FALSE(Calendar()->isVisible());
        EXPECT_TRUE(Date->IsEmpty());
        EXPECT_TRUE(Told.empty());
        EXPECT_EQ(QApplication::focusWidget(), Date);
    }
    TypeKey(Qt::Key_F4);
    ASSERT_TRUE(Calendar()->isVisible());
    TypeKey(Qt::Key_Right);
    TypeKey(Qt::Key_Return);
    EXPECT_FALSE(Calendar()->isVisible());
    EXPECT_EQ(Shown(Date->Value()), Shown(February.addDays(1)));
    EXPECT_EQ(Told.back(), Shown(February.addDays(1)));
    EXPECT_EQ(QApplication::focusWidget(), Date);
    // A date already in it: the calendar opens on that date.
    TypeKey(Qt::Key_F4);
    ASSERT_TRUE(Calendar()->isVisible());
    EXPECT_EQ(Shown(Calendar()->selectedDate()), Shown(February.addDays(1)));
    TypeKey(Qt::Key_Escape);
    EXPECT_EQ(Shown(Date->Value()), Shown(February.addDays(1)));
}

// Under every desktop locale the box writes four digits of year in the
// locale's order and reads back the date it was set to, also after the
// keyboard passed through it; a date typed in that order, days 29 to 31 with
// today in a 30-day month and in February, is the date taken.
TEST_F(DateBoxTest, DatesComeBackAsSetUnderEveryDesktopLocale)
{
    const struct {
        const char* locale;
        const char* pattern; // as the box is expected to write
    } locales[] = {{"en_US", "M/d/yyyy"}, {"de_DE", "dd.MM.yyyy"}, {"ro_RO", "dd.MM.yyyy"},
        // A short date with text of its own.
        {"bg_BG", "d.MM.yyyy '\u0433'."}};
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        ScopedProgramLocale locale {QLocale(QString::fromLatin1(l.locale))};
        const QString pattern = QString::fromUtf8(l.pattern);
        // The box as the window makes it under that locale.
        NewDateBox();
        SetToday({2026, 12, 14});
        for (const QDate date : {QDate(1950, 6, 1), QDate(1970, 5, 1), QDate(2026, 12, 14), QDate(2080, 1, 1),
                 QDate(1899, 12, 30), QDate(9999, 12, 31)}) {
            SCOPED_TRACE(Shown(date));
            Date->SetValue(date);
            EXPECT_EQ(Date->text().toStdString(), date.toString(pattern).toStdString());
            EXPECT_EQ(Shown(Date->Value()), Shown(date));
            TabIntoTheBox();
            EXPECT_EQ(TypeKey(Qt::Key_Tab), "after");
            EXPECT_EQ(Shown(Date->Value()), Shown(date)) << "left untouched";
            EXPECT_FALSE(Date->IsMarked());
        }
        for (const auto& [today, typed] : {std::pair(November, QDate(2025, 12, 31)),
                 std::pair(November, QDate(2026, 1, 29)), std::pair(February, QDate(2026, 1, 31)),
                 std::pair(February, QDate(2026, 3, 30)), std::pair(February, QDate(2026, 3, 31))}) {
            const QString keys = typed.toString(pattern);
            SCOPED_TRACE(keys.toStdString());
            SetToday(today);
            Date->Clear();
            TabIntoTheBox();
            Type(keys);
            EXPECT_EQ(TypeKey(Qt::Key_Tab), "after");
            EXPECT_EQ(Shown(Date->Value()), Shown(typed));
            EXPECT_EQ(Date->text().toStdString(), keys.toStdString());
        }
    }
}

// A box marked as holding no date shows its mark also while its text is
// selected, as CheckDate and the keyboard reaching it leave it: the selection
// is red, not the usual colour that would hide the mark.
TEST_F(DateBoxTest, TheMarkShowsWhileTheTextIsSelected)
{
    TabIntoTheBox();
    Type("31.04.2026");
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "after");
    ASSERT_TRUE(Date->IsMarked());
    EXPECT_FALSE(Date->CheckDate());
    ASSERT_EQ(QApplication::focusWidget(), Date);
    ASSERT_EQ(Date->selectedText(), "31.04.2026");
    QApplication::processEvents();
    const QColor usualSelection = QApplication::palette(Date).color(QPalette::Active, QPalette::Highlight);
    const auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        return n;
    };
    const QImage marked = Date->grab().toImage();
    const QColor markedSelection = Date->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(count(marked, usualSelection), 0) << "no usual selection over the mark";
    EXPECT_GT(markedSelection.red(), 2 * std::max(markedSelection.green(), markedSelection.blue())) << "red";
    EXPECT_GT(count(marked, markedSelection), 100) << "the selection is drawn in red";
    // Typing takes the mark away, and the selection is the usual one again.
    Type("30.04.2026");
    EXPECT_FALSE(Date->IsMarked());
    TypeKey(Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_GT(count(Date->grab().toImage(), usualSelection), 100);
}

} // namespace
} // namespace vitralo

// The filter row's date editor with the keyboard: a date typed into the blank,
// the arrows and the calendar keys on it, and what the filters are told.
#include "shared/controls/grid/FilterDateEdit.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/FakeClock.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vitralo {
namespace {

using testing::TypeKey;

const QDate Today(2026, 2, 10);

// A value as the tests print it.
std::string Shown(const QVariant& value)
{
    return value.isValid() ? value.toDate().toString(Qt::ISODate).toStdString() : "(empty)";
}
std::string Shown(const QDate& date) { return Shown(QVariant(date)); }

// The date editor between two edits, the keyboard in the first edit.
class FilterDateEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedFormat = ProgramFormat().ShortDateFormat;
        ProgramFormat().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        Clock.SetCurrentDateTime(QDateTime(Today, QTime(9, 30)));
        Window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(Window.get());
        Before = new QLineEdit(Window.get());
        Before->setObjectName("before");
        Date = new TFilterDateEdit(false, Window.get());
        Date->setObjectName("date");
        After = new QLineEdit(Window.get());
        After->setObjectName("after");
        for (QWidget* w : {static_cast<QWidget*>(Before), static_cast<QWidget*>(Date), static_cast<QWidget*>(After)})
            layout->addWidget(w);
        QObject::connect(Date, &TFilterDateEdit::ValueChanged, [this] { Told.push_back(Shown(Date->Value())); });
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

    // Types the text key by key into the control that has the keyboard.
    static void Type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QTest::qWait(20);
        }
    }

    QCalendarWidget* Calendar() const { return Date->calendarWidget(); }

    FakeClock Clock;
    QString SavedFormat;
    std::unique_ptr<QWidget> Window;
    QLineEdit* Before = nullptr;
    TFilterDateEdit* Date = nullptr;
    QLineEdit* After = nullptr;
    // Value() each time ValueChanged came.
    std::vector<std::string> Told;
};

// A date typed key by key, into the blank or over a date, with or without
// the separators; Tab then walks its sections and leaves, and Shift+Tab
// comes back through them.
TEST_F(FilterDateEditTest, TypedDateKeyByKey)
{
    const struct {
        QDate before;
        QString keys;
        QDate typed;
    } cases[] = {
        {{}, "05122026", {2026, 12, 5}},
        {{}, "05.12.2026", {2026, 12, 5}},
        {{}, "5.3.2025", {2025, 3, 5}},
        {{2024, 3, 15}, "05122026", {2026, 12, 5}},
        {{2024, 3, 15}, "28.02.2023", {2023, 2, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.before.toString(Qt::ISODate) + " + " + c.keys).toStdString());
        Date->SetValue(c.before);
        Before->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        Told.clear();
        ASSERT_EQ(TypeKey(Qt::Key_Tab), "date");
        Type(c.keys);
        EXPECT_EQ(Shown(Date->date()), Shown(c.typed)) << Date->text().toStdString();
        EXPECT_EQ(Shown(Date->Value()), Shown(c.typed));
        ASSERT_FALSE(Told.empty());
        EXPECT_EQ(Told.back(), Shown(c.typed)) << "the filters hear of the date typed";
        EXPECT_EQ(Date->text().toStdString(), c.typed.toString("dd.MM.yyyy").toStdString());
        // Back to the first section: three sections to the next control.
        Before->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        ASSERT_EQ(TypeKey(Qt::Key_Tab), "date");
        EXPECT_EQ(TypeKey(Qt::Key_Tab), "date");
        EXPECT_EQ(TypeKey(Qt::Key_Tab), "date");
        EXPECT_EQ(TypeKey(Qt::Key_Tab), "after");
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), "date");
        EXPECT_EQ(Shown(Date->Value()), Shown(c.typed));
        // Ctrl+Delete empties it, and Tab then leaves at once.
        EXPECT_EQ(TypeKey(Qt::Key_Delete, Qt::ControlModifier), "date");
        EXPECT_TRUE(Date->IsEmpty());
        EXPECT_EQ(Told.back(), "(empty)");
        EXPECT_EQ(TypeKey(Qt::Key_Backtab, Qt::ShiftModifier), "before");
    }
}

// A half-typed digit is not told to the filters while the user types on; the
// date it leaves (today's, with that digit where it fits) is told on leaving.
TEST_F(FilterDateEditTest, HalfTypedDateIsToldOnLeaving)
{
    ASSERT_EQ(TypeKey(Qt::Key_Tab), "date");
    Type("0");
    EXPECT_TRUE(Told.empty());
    EXPECT_FALSE(Date->IsEmpty());
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "date");
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "date");
    EXPECT_EQ(TypeKey(Qt::Key_Tab), "after");
    EXPECT_EQ(Shown(Date->Value()), Shown(Today));
    ASSERT_EQ(Told.size(), 1U);
    EXPECT_EQ(Told.back(), Shown(Today));
}

// Up and Down on the blank start today's date, not a day of 1900; on a date
// they step its section as before.
TEST_F(FilterDateEditTest, ArrowsOnTheBlankStartToday)
{
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(key == Qt::Key_Up ? "Up" : "Down");
        Date->Clear();
        Before->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        ASSERT_EQ(TypeKey(Qt::Key_Tab), "date");
        Told.clear();
        EXPECT_EQ(TypeKey(key), "date");
        EXPECT_EQ(Shown(Date->Value()), Shown(Today));
        EXPECT_EQ(Told, std::vector {Shown(Today)});
        // The day is selected: the next arrow steps it.
        TypeKey(key);
        EXPECT_EQ(Shown(Date->date()), Shown(Today.addDays(key == Qt::Key_Up ? 1 : -1)));
        Type("25");
        EXPECT_EQ(Shown(Date->date()), Shown(QDate(2026, 2, 25)));
    }
}

// F4 and Alt+Down open the calendar on today's month with today marked, the
// date still empty; Escape closes it empty, Enter takes the day marked.
TEST_F(FilterDateEditTest, CalendarKeysOpenOnTodaysMonth)
{
    ASSERT_EQ(TypeKey(Qt::Key_Tab), "date");
    for (const auto& [key, modifiers] : {std::pair(Qt::Key_F4, Qt::KeyboardModifiers(Qt::NoModifier)),
             std::pair(Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier))}) {
        SCOPED_TRACE(key == Qt::Key_F4 ? "F4" : "Alt+Down");
        TypeKey(key, modifiers);
        ASSERT_TRUE(Calendar()->isVisible());
        EXPECT_EQ(Calendar()->yearShown(), Today.year());
        EXPECT_EQ(Calendar()->monthShown(), Today.month());
        EXPECT_EQ(Shown(Calendar()->selectedDate()), Shown(Today));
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
    EXPECT_EQ(Shown(Date->Value()), Shown(Today.addDays(1)));
    EXPECT_EQ(Told.back(), Shown(Today.addDays(1)));
    // A date already in it: the calendar opens on that date.
    TypeKey(Qt::Key_F4);
    ASSERT_TRUE(Calendar()->isVisible());
    EXPECT_EQ(Shown(Calendar()->selectedDate()), Shown(Today.addDays(1)));
    TypeKey(Qt::Key_Escape);
    EXPECT_EQ(Shown(Date->Value()), Shown(Today.addDays(1)));
}

} // namespace
} // namespace vitralo

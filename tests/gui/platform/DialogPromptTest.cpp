/*
 * Drives the real Qt dialogs from inside their own modal loops. Ask and InputDate return only once
 * their dialog has closed, so each test queues its clicks or keys on a timer before the call and
 * checks the captured results after it. The prompt and the short date format are shared program
 * state, so what a test replaces it puts back at its end.
 */
#include "platform/widgets/DialogPrompt.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/widgets/DateBox.h"
#include "support/FakeClock.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace vitralo;

TEST(UiSeams, QtPromptMapsTheButtonPressedAndShowsLfText)
{
    QString shownText;
    QTimer presser;
    // Ticks that come before the message box is up find no modal widget and wait for the next; the
    // click on No ends Ask.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        shownText = box->text();
        box->button(QMessageBox::No)->click();
    });
    presser.start(10);
    IUserPrompt* scripted = SetUserPrompt(nullptr);
    UseDialogPrompts(); // the real Qt dialogs, for this test only
    EXPECT_EQ(UserPrompt().Ask("Stergeti?\r\nSigur?", "Confirmare", TMsgIcon::Confirmation, TMsgButtons::YesNo),
        TMsgResult::No);
    SetUserPrompt(scripted);
    EXPECT_EQ(shownText, "Stergeti?\nSigur?");
}

// "Selectie data" and every date asked through the prompt: the date typed
// key by key is the one given back, whatever the box held and whatever
// month today is; OK takes no date that is not one, and Escape then gives
// nothing back.
TEST(UiSeams, DatePromptGivesTheDateTypedAndRefusesOneThatIsNone)
{
    const QString savedFormat = ProgramFormat().ShortDateFormat;
    ProgramFormat().ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    FakeClock clock;
    // February 2026 has 28 days, so the 31 and 29 typed first fit neither today's month nor that
    // of the date the box opens with.
    clock.SetCurrentDateTime(QDateTime(QDate(2026, 2, 10), QTime(9, 0)));
    IUserPrompt* scripted = SetUserPrompt(nullptr);
    UseDialogPrompts();
    const struct {
        const char* keys;
        std::optional<QDate> given; // nullopt: OK refused, then Escape
    } cases[] = {
        {"31.03.2026", QDate(2026, 3, 31)},
        {"31032026", QDate(2026, 3, 31)},
        {"29.01.2026", QDate(2026, 1, 29)},
        {"05.12.25", QDate(2025, 12, 5)},
        {"31.04.2026", std::nullopt},
        {"29.02.2027", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        bool refused = false;
        // Runs once, inside InputDate's loop, which cannot return before this callback does; the
        // dialog pointer thus still holds after the waits.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            for (const char key : std::string(c.keys)) {
                QTest::keyClicks(QApplication::focusWidget(), QString(QChar(key)));
                QTest::qWait(20);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::qWait(50);
            // Still open after Return means OK was refused, as for 31.04.2026; without the Escape
            // InputDate would go on waiting.
            if (dialog->isVisible()) {
                refused = true;
                auto* box = qobject_cast<TDateBox*>(QApplication::focusWidget());
                EXPECT_TRUE(box && box->IsMarked()) << "the box shows it is no date and keeps the keyboard";
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
        });
        const std::optional<QDate> given = UserPrompt().InputDate("Selectie data", "Data:", QDate(2026, 2, 10));
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(refused, !c.given.has_value());
    }
    SetUserPrompt(scripted);
    ProgramFormat().ShortDateFormat = savedFormat;
}

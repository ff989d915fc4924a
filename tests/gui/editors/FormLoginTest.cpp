/*
 * Drives the login dialog and the about box with simulated keys and clicks while their modal loops
 * run. Each dialog blocks its caller, so the steps are queued on a zero timer before the loop is
 * entered. Keys go to the widget that has the focus, which makes each typed text a check of the
 * focus moves before it. A dialog that is still open after its steps is rejected, and the failure
 * is recorded.
 */
#include "app/editors/FormLogin.h"
#include "app/editors/FormDespre.h"
#include "shared/product/ProgramVersion.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vitralo::testing {
namespace {

// A key pressed where the user's typing goes: the widget that has the focus.
void Tasta(int key)
{
    QWidget* focus = QApplication::focusWidget();
    // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
    // in a function returning void.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key));
}

void Scrie(const char* text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, QString::fromUtf8(text));
}

// Runs `pasi` once the dialog's loop runs; a dialog still open after that is
// rejected, so a key that fails to close it fails the test instead of hanging.
std::optional<TDateLogin> ArataCu(TFormLogin& login, const std::function<void()>& pasi)
{
    // The timer is queued before Arata blocks. The dialog is its context object, so the steps are
    // dropped if the dialog is destroyed first; `pasi` is captured by copy.
    QTimer::singleShot(0, &login, [&login, pasi] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&login));
        pasi();
        if (login.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            login.reject();
        }
    });
    return login.Arata();
}

TEST(FormLoginTest, EnterAndTheArrowsWalkTheFieldsAndEnterInThePasswordLogsIn)
{
    // Qt gives the main Enter key and the one on the keypad different codes, so both have to be
    // tried.
    for (const int enter : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        TFormLogin login;
        const std::optional<TDateLogin> date = ArataCu(login, [&] {
            EXPECT_EQ(QApplication::focusWidget(), login.edtUserNameLogin());
            Scrie("ana");
            Tasta(enter);
            EXPECT_EQ(QApplication::focusWidget(), login.edtPasswordLogin()) << "Enter moves on, it does not log in";
            EXPECT_TRUE(login.isVisible());
            Tasta(Qt::Key_Up);
            EXPECT_EQ(QApplication::focusWidget(), login.edtUserNameLogin());
            // Coming back with Up must neither select nor clear the name: the new text lands after
            // "ana" and gives "ana maria".
            Scrie(" maria");
            Tasta(Qt::Key_Down);
            EXPECT_EQ(QApplication::focusWidget(), login.edtPasswordLogin());
            Scrie("s3cret");
            Tasta(enter);
        });
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->utilizator, QStringLiteral("ana maria"));
        EXPECT_EQ(date->parola, QStringLiteral("s3cret"));
        EXPECT_EQ(login.edtPasswordLogin()->echoMode(), QLineEdit::Password);
    }
}

TEST(FormLoginTest, AbandonGivesNoLogin)
{
    TFormLogin login;
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Vitralo"));
    EXPECT_EQ(login.btnCancel()->text(), QStringLiteral("Abandon"));
    // Both fields are filled in first, so the empty result is due to the cancel button and not to
    // missing input.
    const std::optional<TDateLogin> date = ArataCu(login, [&] {
        Scrie("ana");
        Tasta(Qt::Key_Down);
        Scrie("s3cret");
        // The picture is taken before the click, which ends the dialog.
        SaveScreenshot(login.grab().toImage(), QStringLiteral("login"));
        QTest::mouseClick(login.btnCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(date.has_value());
}

TEST(FormDespreTest, ShowsTheProgramAndItsVersion)
{
    TFormDespre despre;
    EXPECT_EQ(despre.windowTitle(), QStringLiteral("Vitralo"));
    EXPECT_EQ(despre.Titlu()->text(), QStringLiteral("Vitralo ") + ProgramVersionText() + QStringLiteral(" free"));
    EXPECT_NE(ProgramVersionText(), QStringLiteral("0.0.0")) << "the build carries its version";
    // Queued before exec, which returns only when the box is closed.
    QTimer::singleShot(0, &despre, [&despre] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&despre));
        SaveScreenshot(despre.grab().toImage(), QStringLiteral("about"));
        QTest::keyClick(&despre, Qt::Key_Return);
        if (despre.isVisible()) {
            ADD_FAILURE() << "Enter does not close the box";
            despre.reject();
        }
    });
    // Only a close by acceptance passes; the fallback reject above ends exec with another result.
    EXPECT_EQ(despre.exec(), QDialog::Accepted);
}

} // namespace
} // namespace vitralo::testing

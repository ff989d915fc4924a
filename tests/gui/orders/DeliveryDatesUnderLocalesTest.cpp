// Delivery dates the dialogs are opened on and left untouched, under every
// desktop locale: "Selectie data" of "Modifica Data Comenzii", and "Data
// Livrare" of a new order taken from an external order file.
#include "app/orders/FormCreareComanda.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/ui/UserPrompt.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/DialogPrompt.h"
#include "support/DesktopLocales.h"
#include "support/FakeClock.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace vitralo::testing {
namespace {

const QDate DeliveryToday(2026, 12, 14);

// "Modifica Data Comenzii" on an order delivered long ago or far ahead, OK
// with nothing touched: the order keeps its date.
TEST(DeliveryDatesUnderLocales, TheDatePromptGivesBackTheDateItOpenedOn)
{
    FakeClock clock;
    clock.SetCurrentDateTime(QDateTime(DeliveryToday, QTime(9, 0)));
    IUserPrompt* scripted = SetUserPrompt(nullptr);
    UseDialogPrompts();
    for (const QLocale& desktop : DesktopLocales()) {
        ScopedProgramLocale locale(desktop);
        for (const QDate delivered : {QDate(1970, 5, 1), QDate(1950, 6, 1), QDate(2080, 1, 1)}) {
            SCOPED_TRACE(LocaleName(desktop) + " " + delivered.toString(Qt::ISODate).toStdString());
            QTimer::singleShot(0, [] {
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_NE(dialog, nullptr);
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                TypeKey(Qt::Key_Return);
                if (dialog->isVisible())
                    TypeKey(Qt::Key_Escape);
            });
            const std::optional<QDate> given = UserPrompt().InputDate("Selectie data", QString(), delivered);
            EXPECT_EQ(given ? given->toString(Qt::ISODate).toStdString() : "(none)",
                delivered.toString(Qt::ISODate).toStdString());
        }
    }
    SetUserPrompt(scripted);
}

// An external order file with no delivery date holds the zero date,
// 30.12.1899: the new order's dialog opened on it and confirmed gives it back.
TEST(DeliveryDatesUnderLocales, ANewOrderKeepsTheZeroDateOfItsFile)
{
    FakeClock clock;
    clock.SetCurrentDateTime(QDateTime(DeliveryToday, QTime(9, 0)));
    QTemporaryDir folder;
    for (const QLocale& desktop : DesktopLocales()) {
        SCOPED_TRACE(LocaleName(desktop));
        ScopedProgramLocale locale(desktop);
        TFormCreareComanda form(folder.filePath("Vitralo.ini"), DeliveryToday);
        form.edtNume3->setText("Extern");
        form.DateTimePicker1->SetValue(QDate(1899, 12, 30));
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.DateTimePicker1->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        TypeKey(Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.DataLivrare().toString(Qt::ISODate).toStdString(), "1899-12-30")
            << form.DateTimePicker1->text().toStdString();
    }
}

} // namespace
} // namespace vitralo::testing

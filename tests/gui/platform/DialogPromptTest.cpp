#include "platform/widgets/DialogPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vitralo;

TEST(UiSeams, QtPromptMapsTheButtonPressedAndShowsLfText)
{
    QString shownText;
    QTimer presser;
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

#include "platform/ui/DialogFilter.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace vitralo;

TEST(UiSeams, MessagesAreShownWithLfLineBreaks)
{
    EXPECT_EQ(DisplayText("Eroare de conectare.\r\nSe va reincerca.\r\n\r\nOK?"),
        "Eroare de conectare.\nSe va reincerca.\n\nOK?");
    EXPECT_EQ(DisplayText("a\rb"), "a\nb");
}

TEST(UiSeams, FileFiltersBecomeQtFilters)
{
    EXPECT_EQ(QtFileFilter("Fisiere CDS|*.cds|Toate fisierele|*.*"), "Fisiere CDS (*.cds);;Toate fisierele (*)");
    EXPECT_EQ(QtFileFilter("Imagini|*.jpg;*.png"), "Imagini (*.jpg *.png)");
    EXPECT_EQ(QtFileFilter(""), "");
    // A description that already names its masks does not show them twice;
    // the masks the dialog reads stay blank-separated.
    EXPECT_EQ(QtFileFilter("Fisiere PDF (*.pdf)|*.pdf"), "Fisiere PDF (*.pdf)");
    EXPECT_EQ(QtFileFilter("Arhiva Vitralo (*.VL5)|*.VL5"), "Arhiva Vitralo (*.VL5)");
    EXPECT_EQ(QtFileFilter("Excel (*.xls, *.xlsx)|*.xls;*.xlsx"), "Excel (*.xls *.xlsx)");
    EXPECT_EQ(QtFileFilter("Toate (*.*)|*.*"), "Toate (*)");
    EXPECT_EQ(QtFileFilter("Comenzi (vechi)|*.vlr"), "Comenzi (vechi) (*.vlr)");
    EXPECT_EQ(QtFileFilter("Tabele (*.cds)|*.dbf"), "Tabele (*.cds) (*.dbf)");
}

TEST(UiSeams, ScriptedPromptAnswersInOrderAndPutsThePreviousBack)
{
    IUserPrompt* before = &UserPrompt();
    {
        ScriptedUserPrompt prompt;
        prompt.Answer(TMsgResult::Retry).Answer(TMsgResult::Cancel).AnswerText("Comanda 7").CancelInput();
        EXPECT_EQ(&UserPrompt(), &prompt);
        EXPECT_EQ(
            MessageDlg("Fisier blocat.\r\nReincercati?", TMsgIcon::Error, TMsgButtons::RetryCancel), TMsgResult::Retry);
        EXPECT_EQ(MessageDlg("Din nou?", TMsgIcon::Error, TMsgButtons::RetryCancel), TMsgResult::Cancel);
        ShowMessage("Gata."); // a plain message needs no answer
        EXPECT_EQ(UserPrompt().InputText("Modificare denumire", "Denumire noua:", "Comanda 6"), "Comanda 7");
        EXPECT_EQ(UserPrompt().InputDate("Data", "Data:", QDate(2024, 1, 2)), std::nullopt);
        ASSERT_EQ(prompt.Calls().size(), 5u);
        EXPECT_EQ(prompt.Calls()[0].buttons, TMsgButtons::RetryCancel);
        EXPECT_EQ(prompt.Calls()[3].initial.toString(), "Comanda 6");
        EXPECT_EQ(prompt.Messages(), QStringList({"Fisier blocat.\r\nReincercati?", "Din nou?", "Gata."}));
        EXPECT_EQ(prompt.UnusedAnswers(), 0);
    }
    EXPECT_EQ(&UserPrompt(), before);
}

TEST(UiSeams, ScriptedShellRecordsRequestsAndGivesExitCodes)
{
    IShell* before = &Shell();
    {
        ScriptedShell shell;
        shell.ExitCode(3);
        EXPECT_TRUE(Shell().StartDetached("ambrelo", {"5", "-b"}));
        EXPECT_EQ(Shell().RunAndWait("lentrix", {"/tmp/a.cds"}), 3);
        EXPECT_EQ(Shell().RunAndWait("lentrix", {}), 0);
        EXPECT_TRUE(Shell().OpenDocument("https://example.org"));
        EXPECT_TRUE(Shell().RestartProgram());
        ASSERT_EQ(shell.Calls().size(), 5u);
        EXPECT_EQ(shell.Calls()[0].arguments, QStringList({"5", "-b"}));
        EXPECT_EQ(shell.Calls()[3].kind, ScriptedShell::Kind::OpenDocument);
    }
    EXPECT_EQ(&Shell(), before);
}

TEST(UiSeams, RealShellWaitsForTheExitCode)
{
    EXPECT_EQ(Shell().RunAndWait("/bin/sh", {"-c", "sleep 0.05; exit 3"}), 3);
    EXPECT_EQ(Shell().RunAndWait("/no/such/program", {}), -1);
    EXPECT_FALSE(Shell().StartDetached("/no/such/program", {}));
}

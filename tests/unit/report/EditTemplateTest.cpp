// Editing a template through the real shell, with a stand-in for the
// desktop's launcher: its failure after it started reaches the user too.
#include "platform/report/EditTemplate.h"
#include "platform/ui/Shell.h"

#include "support/ScriptedUi.h"
#include "support/WriteFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

class EditTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { testing::Write(File, "<report/>"); }

    QString Told() const
    {
        return QStringLiteral("Sablonul \"%1\" nu poate fi deschis: niciun program nu il deschide.").arg(File);
    }

    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("EticheteTermopan.fr3"));
    ScriptedUserPrompt Prompt;
};

TEST_F(EditTemplateTest, TheUserIsToldWhenTheLauncherFailsOrThereIsNone)
{
    struct Case {
        const char* name;
        QByteArray body; // empty: no launcher on the desktop
        QByteArray interpreter;
        qsizetype launchers;
        bool told;
    };
    const Case cases[] = {
        {"finds no program", "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3", "/bin/sh", 1, true},
        {"opens it", "[ \"$1\" = \"" + File.toLocal8Bit() + "\" ]", "/bin/sh", 1, false},
        {"crashes", "kill -SEGV $$", "/bin/sh", 1, true},
        {"cannot start", "exit 0", "/no/such/sh", 0, true},
        {"is not there", "", "/bin/sh", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = Prompt.Messages().size();
        {
            StandInLauncher launcher(c.body, c.interpreter);
            EditTemplate(Shell(), Prompt, File);
            ASSERT_TRUE(launcher.AllEnded(c.launchers));
        }
        const QStringList told = Prompt.Messages().mid(before);
        EXPECT_EQ(told, c.told ? QStringList {Told()} : QStringList()) << told.join('\n').toStdString();
    }
}

// Some desktops run the editor in the launcher's foreground: the program
// goes on meanwhile, and the editor closed is no failure either.
TEST_F(EditTemplateTest, ALauncherStillRunningIsNoFailure)
{
    StandInLauncher launcher("while [ ! -e \"$0.closed\" ]; do sleep 0.02; done");
    EditTemplate(Shell(), Prompt, File);
    QTest::qWait(100);
    EXPECT_TRUE(Prompt.Messages().isEmpty()) << Prompt.Messages().join('\n').toStdString();
    testing::Write(launcher.Folder() + QStringLiteral("/xdg-open.closed"), {});
    ASSERT_TRUE(launcher.AllEnded(1));
    EXPECT_TRUE(Prompt.Messages().isEmpty()) << Prompt.Messages().join('\n').toStdString();
}

// Before any report was shown there is no template: the user is told so, and
// nothing is started.
TEST_F(EditTemplateTest, WithoutAReportShownTheUserIsToldThereIsNothingToEdit)
{
    ScriptedShell shell;
    EditTemplate(shell, Prompt, QString());
    EXPECT_TRUE(shell.Calls().empty());
    EXPECT_EQ(Prompt.Messages(),
        QStringList {QStringLiteral("Nu exista inca niciun raport de modificat: afisati mai intai un raport.")});
}

} // namespace
} // namespace vitralo

#include "UpdatesIniHelpers.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedUi.h"

#include "updater/FormMain.h"
#include "updater/UpdateInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace vitralo;
using vitralo::ambrelo::TFormMain;

TEST(FormMain, ShowingTheWindowChecksAndOffersTheRelease)
{
    TLocalHttpServer server;
    TUpdateInfo info;
    info.Release = 13;
    info.CaleUpdate = server.Address("/u/");
    info.FisierIstoric = "istoric.txt";
    info.Fisier = "setup.run";
    server.Serve("/u/UpdateInfo.cds", ScrieUpdateInfo(info));
    server.Serve("/u/istoric.txt", "5.0.13\r\nmai rapid");
    QTemporaryDir root;
    SetUpdatesKey(root.filePath("Updates.ini"), "AdresaUpdate", server.Address("/u/UpdateInfo.cds"));

    TUpdaterContext context;
    context.argumente = QStringList {"12"};
    context.dataRoot = root.path();
    context.folderProgram = root.path();
    ScriptedUserPrompt prompt;
    ScriptedShell shell;
    TFormMain form(std::move(context), prompt, shell);
    EXPECT_EQ(form.windowTitle(), "Actualizare Vitralo 5 Free");
    EXPECT_EQ(form.btnCancel()->text(), "Renuntare");
    EXPECT_EQ(form.btnContinue()->text(), "Continuare >>");
    EXPECT_TRUE(form.btnContinue()->isDefault());
    form.show();

    QElapsedTimer clock;
    clock.start();
    while (!form.btnContinue()->isVisible() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(form.btnContinue()->isVisible());
    EXPECT_EQ(form.Flow().NrPas(), 2);
    auto* lblPas1 = form.findChild<QLabel*>("lblPas1");
    auto* lblPas2 = form.findChild<QLabel*>("lblPas2");
    ASSERT_TRUE(lblPas1 && lblPas2);
    EXPECT_EQ(lblPas2->text(), "2) A fost gasita o actualizare");
    EXPECT_TRUE(lblPas2->font().bold());
    EXPECT_FALSE(lblPas1->font().bold());
    EXPECT_TRUE(form.findChild<QLabel*>("Image2")->isVisible());
    EXPECT_FALSE(form.findChild<QLabel*>("Image3")->isVisible());
    auto* istoric = form.findChild<QPlainTextEdit*>("MemoIstoric");
    EXPECT_TRUE(istoric->isVisible());
    EXPECT_EQ(istoric->toPlainText(), "5.0.13\nmai rapid");
    EXPECT_FALSE(form.findChild<QPlainTextEdit*>("MemoMesaje")->isVisible());
}

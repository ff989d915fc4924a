#pragma once
// The shop's day as one workstation lives it: the program started as
// `vitralo` starts it on the data root of this process, and the steps of the
// day through its real windows, each checked in the database and the files.
#include "DayDriver.h"

#include "app/mainwindow/MainForm.h"
#include "app/optimisation/FormSetariOptiGeam.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/PornireVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/clock/Clock.h"
#include "platform/sqldataset/SqlQuery.h"
#include "support/QtMessageWatch.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vitralo {
class TFormPreview;
}

namespace vitralo::testing {

// Takes the proposed cutting settings of every glass that asks for them while
// it lives: on a shared server only the workstation that optimises a glass
// first is asked, and which one that is depends on the moment.
class TAcceptGlassSettings {
public:
    TAcceptGlassSettings()
    {
        FTimer.setInterval(25);
        QObject::connect(&FTimer, &QTimer::timeout, [] {
            auto* dialog = qobject_cast<TFormSetariOptiGeam*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "OK") {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
        });
        FTimer.start();
    }

private:
    QTimer FTimer;
};

class ShopDay : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(FShop.isValid());
        QDir().mkpath(Export());
        QDir().mkpath(ConsumptionFolder());
        QFile marker(Export() + "ExportVitralo.sgn");
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        Stop();
        EXPECT_TRUE(FStrayEditors.Caught().isEmpty()) << "the program printed:\n" << FStrayEditors.Lines();
    }

    // The program as `vitralo` starts it, over the scripted prompt and shell.
    void Start()
    {
        TOptiuniMain optiuni;
        optiuni.folderProgram = QStringLiteral(VITRALO_BINARY_DIR "/bin");
        FProgram = std::make_unique<TPornireVitralo>(FPrompt, FShell, CurrentClock(), optiuni);
        ASSERT_TRUE(FProgram->Porneste());
        ASSERT_NE(Main(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main(), ReadyLimitMs));
        Settle();
    }
    void Stop()
    {
        if (FProgram && Main())
            Main()->close();
        FProgram.reset();
    }

    TMain* Main() const { return FProgram ? FProgram->Main() : nullptr; }
    TSqlConnection& Db() { return FProgram->Context().Sql().ucVL; }
    QVariant Scalar(const QString& sql, const QVariantList& params = {}) { return Db().ExecScalar(sql, params); }
    int Count(const QString& sql, const QVariantList& params = {}) { return Scalar(sql, params).toInt(); }

    // Runs a menu command as a click on its item does.
    void Command(const QString& name) { Main()->Actiune(name)->trigger(); }

    QString Shop() const { return FShop.path() + "/"; }
    QString Export() const { return Shop() + "planexa/"; }

    void FirstStart();
    void Settings();
    void Fillings();
    void UnitTypes();
    void Stock();
    void NewOrder();
    void PlanexaOrder();
    void PickedOrder();
    void Optimise();
    void ExecutedOrders();
    // The executed tab on this month, with `orders` orders listed.
    void ShowExecutedMonth(int orders = 3);
    void Labels();
    void ConsumptionReport();
    void ConsumptionExport();
    void BackupAndRestore();

    // Runs an item of the main window's menu bar, both named as the menu
    // table names them, by mouse clicks; the menu is photographed open as
    // `screenshot` when one is named.
    void FromMenu(const QString& menu, const QString& item, const QString& screenshot = {});
    // Saves the report the preview shows as `pdf`, through its PDF button, and closes it.
    void SaveAsPdf(TFormPreview& preview, const QString& pdf);

    TTabComenziInLucru& Orders() { return *Main()->findChild<TTabComenziInLucru*>(); }
    QString OrderFiles() const { return Shop() + "comenzi/"; }
    QString ConsumptionFolder() const { return Shop() + "consum/"; }
    qint64 OrderId(const QString& name)
    {
        return Scalar("SELECT ID FROM ComNeexec WHERE Fisier LIKE ?", {"%" + name}).toLongLong();
    }

    // A cell editor closed twice or by a view that does not hold it, as the program says on its output.
    const QtMessageWatch FStrayEditors {EditorOfAnotherView};
    // The name typed for the new order; a second workstation types another.
    QString FNumeComanda = QStringLiteral("Popescu");
    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    QTemporaryDir FShop;
    std::unique_ptr<TPornireVitralo> FProgram;
};

} // namespace vitralo::testing

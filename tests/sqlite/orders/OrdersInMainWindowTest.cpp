#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "shared/product/DataFolders.h"
#include "support/FakeClock.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

TEST(OrdersInMainWindow, TheTabFillsTheFirstPageAndCarriesTheOrderCommands)
{
    QDir(DataRoot5()).removeRecursively();
    {
        TDateGeamSQL data;
        ASSERT_TRUE(data.Conecteaza());
        data.ucVL.ExecSQL("INSERT INTO ComNeexec (ID, Fisier, DataLivrare) VALUES (1, 'A', '2027-01-05')");
        data.ucVL.ExecSQL("INSERT INTO ComNeexec (ID, Fisier, DataLivrare) VALUES (2, 'B', '2027-01-06')");
        data.ucVL.ExecSQL("INSERT INTO DimNeexec (IDCom, Fisier, X, Y, NrBuc, CodGeam1, Taiat1, DeTaiat1) "
                          "VALUES (1, 'A', 900, 500, 3, 'G4', 0, 3)");
    }
    ScriptedUserPrompt prompt;
    ScriptedShell shell;
    FakeClock clock;
    QTemporaryDir programFolder;
    TApplicationContext context(prompt, shell, clock);
    TOptiuniMain optiuni;
    optiuni.folderProgram = programFolder.path();
    optiuni.azi = [] { return QDate(2026, 12, 13); };
    {
        TMain main(context, optiuni);
        ConnectOrderCommands(main, context);
        main.show();
        auto* tab = main.Pagina(TTabPrincipal::ComNeexec)->findChild<TTabComenziInLucru*>();
        ASSERT_NE(tab, nullptr);
        EXPECT_FALSE(tab->ToolBar1->isVisibleTo(tab)) << "the page's own tool bar serves";
        ASSERT_EQ(tab->clbComenzi->count(), 2) << "loaded on the first showing";
        EXPECT_EQ(tab->DimNeexecCampOrd, "ID") << "sorted as a click on the first column, hidden as it is";

        tab->BifeazaComanda(0, true);
        EXPECT_EQ(main.PanouStare(1)->text(), "Nr. Geamuri = 3");

        main.Actiune("ModificaComanda")->trigger();
        ASSERT_TRUE(tab->PanouVizibil());
        EXPECT_FALSE(main.Meniu("Actiuni1")->menuAction()->isEnabled());
        main.PageControl1()->setCurrentIndex(1);
        EXPECT_FALSE(tab->PanouVizibil()) << "another tab closes the panel";
        EXPECT_FALSE(main.Meniu("Actiuni1")->menuAction()->isEnabled()) << "and the tab's menu states hold";
        main.PageControl1()->setCurrentIndex(0);

        tab->CereComandaNoua = [] { return std::optional<TComandaCeruta>({"C_Nou", "C", QDate(2027, 2, 1)}); };
        main.Actiune("ComandaNoua")->trigger();
        EXPECT_TRUE(tab->PanouVizibil());
        EXPECT_FALSE(main.Actiune("ComandaNoua")->isEnabled());
        EXPECT_FALSE(main.Actiune("Optimizare")->isEnabled());
        EXPECT_EQ(tab->clbComenzi->count(), 3);
        tab->btnInchideClick();
        EXPECT_TRUE(main.Actiune("ComandaNoua")->isEnabled());
        EXPECT_TRUE(main.Meniu("Actiuni1")->menuAction()->isEnabled());
        EXPECT_TRUE(prompt.Messages().isEmpty()) << prompt.Messages().join('\n').toStdString();
    }
    QDir(DataRoot5()).removeRecursively();
}

} // namespace
} // namespace vitralo::testing

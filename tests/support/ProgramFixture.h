#pragma once
// The whole program (main window, its areas and windows) over a fresh data
// root, with the user's answers, the shell and the clock scripted.

#include "app/mainwindow/MainForm.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/ProgramVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "shared/product/DataFolders.h"
#include "support/FakeClock.h"
#include "support/ScriptedUi.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vitralo::testing {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(DataRoot5()).removeRecursively();
        FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
    }
    void TearDown() override
    {
        FProgram.reset();
        FContext.reset();
        QDir(DataRoot5()).removeRecursively();
    }

    // Fills a new database before the program connects to it.
    static void Baza(const std::function<void(TSqlConnection&)>& umple)
    {
        TDateGeamSQL data;
        ASSERT_TRUE(data.Conecteaza());
        umple(data.ucVL);
    }

    TMain& Start()
    {
        TOptiuniMain optiuni;
        optiuni.folderProgram = QDir::tempPath();
        FProgram = std::make_unique<TProgramVitralo>(*FContext, optiuni);
        EXPECT_TRUE(FProgram->Porneste());
        FProgram->Main()->show();
        return *FProgram->Main();
    }

    TSqlConnection& Conn() { return FContext->Sql().ucVL; }
    int Int(const QString& sql) { return Conn().ExecScalar(sql).toInt(); }

    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    FakeClock FClock;
    std::unique_ptr<TApplicationContext> FContext;
    std::unique_ptr<TProgramVitralo> FProgram;
};

} // namespace vitralo::testing

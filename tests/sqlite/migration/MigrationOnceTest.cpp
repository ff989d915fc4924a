#include "datamodel/migration/PreiaDateVersiunea4.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "shared/product/DataFolders.h"
#include "support/CdsFixture.h"
#include "support/ConsumptionTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

class MigrationOnce : public ::testing::Test {
protected:
    void SetUp() override { RemoveDataRoots(); }
    void TearDown() override
    {
        FModule.reset();
        RemoveDataRoots();
    }
    static void RemoveDataRoots()
    {
        QDir(DataRoot5()).removeRecursively();
        QDir(DataRoot4()).removeRecursively();
    }
    bool Connect()
    {
        FModule = std::make_unique<TDateGeamSQL>();
        FModule->MigreazaDateVechi = [this](TDateGeamSQL& module) {
            ++FMigrations;
            PreiaDateVersiunea4(module);
        };
        return FModule->Conecteaza();
    }

    std::unique_ptr<TDateGeamSQL> FModule;
    int FMigrations = 0;
};

TEST_F(MigrationOnce, OnlyANewDatabaseTakesThePreviousVersionsFiles)
{
    QDir().mkpath(DataDir4());
    TMemDataSet orders;
    testing::FillFromDescription(orders, "field ID Integer\nfield Fisier WideString 200\nrow 3 | A\nrow 4 | B\n");
    orders.SaveToFile(DataDir4() + "ComNeexec.cds");

    ASSERT_TRUE(Connect());
    EXPECT_EQ(QueryRows(FModule->ucVL, "SELECT ID, Fisier FROM ComNeexec ORDER BY ID"), (QStringList {"3|A", "4|B"}));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(QueryRows(FModule->ucVL, "SELECT COUNT(*) FROM ComNeexec"), QStringList {"2"});
    EXPECT_EQ(FMigrations, 1);
}

TEST_F(MigrationOnce, WithoutThePreviousDataFolderNothingIsMigrated)
{
    ASSERT_TRUE(Connect());
    EXPECT_EQ(FMigrations, 0);
    EXPECT_EQ(QueryRows(FModule->ucVL, "SELECT COUNT(*) FROM ComNeexec"), QStringList {"0"});
}

} // namespace
} // namespace vitralo::testing

// The shop's day on a PostgreSQL server that two workstations share, each
// the real program with a data root of its own, in a process of its own.
#include "ShopDay.h"

#include "app/optimisation/FormOptiGeam.h"
#include "platform/ini/MemIniFile.h"
#include "platform/protect/DPAPI.h"
#include "shared/product/DataFolders.h"
#include "support/DatabaseTestSupport.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

namespace vitralo::testing {
namespace {

class ShopDayWorkstation : public ShopDay {
public:
    void OptimiseOwnOrder();
};

// One workstation's optimisation of its own order; what it took from the
// stock, as the window showed it, goes to the file its parent reads.
void ShopDayWorkstation::OptimiseOwnOrder()
{
    {
        TMemIniFile ini(DataRoot5() + "Vitralo.ini");
        ini.WriteInteger("OptimizareGeam", "Algoritm", 2);
        ini.WriteString("OptimizareGeam", "edtTimpPerCoala", "100");
        ini.UpdateFile();
    }
    TTabComenziInLucru& tab = Orders();
    tab.ReincarcaListaComenzi();
    Activate(*tab.clbComenzi);
    int own = -1;
    for (int i = 0; i < tab.clbComenzi->count(); ++i)
        if (tab.Fisiere[static_cast<size_t>(i)].Fisier.endsWith(FNumeComanda))
            own = i;
    ASSERT_GE(own, 0);
    tab.clbComenzi->setCurrentRow(own);
    QTest::keyClick(tab.clbComenzi, Qt::Key_Space);
    ASSERT_TRUE(tab.Fisiere[static_cast<size_t>(own)].Ales);

    int coliFolosite = 0;
    WhenModal<TFormOptiGeam>([&coliFolosite](TFormOptiGeam& window) {
        QList<int> inainte;
        for (int r = 0; r < window.StringGrid1->rowCount(); ++r)
            inainte << window.StringGrid1->item(r, 4)->text().toInt();
        QTest::mouseClick(window.ButtonOptiTot, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.InPrelucrare(), 120000);
        for (int r = 0; r < window.StringGrid1->rowCount(); ++r)
            coliFolosite += inainte.value(r) - window.StringGrid1->item(r, 4)->text().toInt();
        QTest::mouseClick(window.btnAplica, Qt::LeftButton);
    });
    Command("Optimizare");
    QFile result(qEnvironmentVariable("VITRALO_DAY_RESULT"));
    ASSERT_TRUE(result.open(QIODevice::WriteOnly));
    result.write(QByteArray::number(coliFolosite));
}

// A workstation of the shared-server day, started by the test below in a
// process of its own with its own data root and display.
TEST_F(ShopDayWorkstation, DISABLED_Workstation)
{
    FNumeComanda = qEnvironmentVariable("VITRALO_DAY_ORDER");
    const bool prepare = qEnvironmentVariable("VITRALO_DAY_PHASE") == "prepare";
    if (prepare) {
        for (auto step : {&ShopDay::FirstStart, &ShopDay::Fillings, &ShopDay::Stock}) {
            (this->*step)();
            if (HasFailure())
                return;
        }
        return;
    }
    Start();
    NewOrder();
    if (!HasFailure())
        OptimiseOwnOrder();
}

// Runs this program again as a workstation; its exit status.
QProcess* Workstation(const QString& dataHome, const QString& phase, const QString& order, const QString& result)
{
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each on a display of its own, so that the two never take each other's keyboard focus.
    env.remove("DISPLAY");
    env.remove("VITRALO_ON_DISPLAY");
    env.insert("VITRALO_DAY_DATA_HOME", dataHome);
    env.insert("VITRALO_DAY_PHASE", phase);
    env.insert("VITRALO_DAY_ORDER", order);
    env.insert("VITRALO_DAY_RESULT", result);
    env.insert("VITRALO_SCREENS_DIR", QDir(ScreenshotFolder()).filePath("station-" + order.right(1)));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=ShopDayWorkstation.DISABLED_Workstation"});
    return process;
}

// Two workstations with data roots of their own share one PostgreSQL
// database: one sets up the glass and the stock, then both enter an order,
// optimise it and apply it to the stock at the same time.
TEST(ShopDayOnAServer, DISABLED_TwoWorkstationsShareOneDatabase)
{
    TTestDatabase server(TServerKind::PostgreSQL, true);
    if (!server.Available() && ::testing::Test::HasFailure())
        FAIL() << server.SkipReason();
    if (!server.Available())
        GTEST_SKIP() << server.SkipReason();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList stations {"A", "B"};
    for (const QString& station : stations) {
        const QString root = folder.filePath(station + "/Korvant/Vitralo5/");
        QDir().mkpath(root);
        TMemIniFile ini(root + "Local.INI");
        ini.WriteString(LocalIniSection, "ServerType", SqlProviderPostgreSQL);
        ini.WriteString(LocalIniSection, "DataBase", server.Name());
        ini.WriteString(LocalIniSection, "HostName", server.Address().Host);
        ini.WriteString(LocalIniSection, "UserName", server.Address().User);
        ini.WriteString(LocalIniSection, "PortNum", QString::number(server.Address().Port));
        ini.UpdateFile();
        TDPAPI::EncryptStringToFile(server.Address().Password, root + "Local.psw");
    }
    const auto finish = [](QProcess* process) {
        EXPECT_TRUE(process->waitForFinished(600000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
        delete process;
    };
    finish(Workstation(folder.filePath("A"), "prepare", "Popescu A", folder.filePath("A.txt")));
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the first workstation's set-up";

    std::vector<QProcess*> running;
    for (const QString& station : stations)
        running.push_back(
            Workstation(folder.filePath(station), "work", "Popescu " + station, folder.filePath(station + ".txt")));
    for (QProcess* process : running)
        finish(process);

    std::unique_ptr<TSqlConnection> connection = server.NewConnection();
    connection->Connect();
    const auto count = [&connection](const QString& sql) { return connection->ExecScalar(sql).toInt(); };
    int coliFolosite = 0;
    for (const QString& station : stations) {
        QFile result(folder.filePath(station + ".txt"));
        ASSERT_TRUE(result.open(QIODevice::ReadOnly)) << station.toStdString();
        coliFolosite += result.readAll().toInt();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM vitralo.Optimizari"), 4) << "two glass codes on each workstation";
    EXPECT_EQ(count("SELECT COUNT(DISTINCT NrOpti) FROM vitralo.Optimizari"), 4) << "no optimisation number twice";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vitralo.StocGeam WHERE NrBuc < 0"), 0);
    EXPECT_EQ(count("SELECT SUM(NrBuc) FROM vitralo.StocGeam WHERE Coala = 'X'"), 15 - coliFolosite);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vitralo.ComExec"), 2) << "both orders cut";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vitralo.ComNeexec"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vitralo.DimExec"), 6) << "every pane of both orders";
}

} // namespace
} // namespace vitralo::testing

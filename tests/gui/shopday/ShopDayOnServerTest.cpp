// The shop's day on a PostgreSQL server that two workstations share, each
// the real program with a data root of its own, in a process of its own on a
// display of its own. Both enter an order and optimise it at the same time,
// then wait for each other and press "Aplica in Stoc" together; the database
// must then hold every order, every optimisation under a number of its own
// and the stock both plans left.
#include "ShopDay.h"

#include "app/optimisation/AplicareInStoc.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/optimisation/FormSetariOptiGeam.h"
#include "datamodel/optimisation/AplicareOptimizare.h"
#include "optimisation/model/GeamOpti.h"
#include "optimisation/stream/OptimizareStream.h"
#include "platform/ini/MemIniFile.h"
#include "platform/protect/DPAPI.h"
#include "platform/report/preview/FormPreview.h"
#include "shared/product/DataFolders.h"
#include "support/DatabaseTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

#include <csignal>
#include <unistd.h>

namespace vitralo::testing {
namespace {

// Waits, with the event loop running, until `done` holds or `ms` passed.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(50);
    return done();
}

// One workstation of the shared server, as the test below starts it: the
// folder both share for their signs, its own letter and its order's name.
class ShopDayWorkstation : public ShopDay {
public:
    void SetUp() override
    {
        ShopDay::SetUp();
        FShared = qEnvironmentVariable("VITRALO_DAY_SHARED") + "/";
        FStation = qEnvironmentVariable("VITRALO_DAY_STATION");
        FNumeComanda = "Popescu " + FStation;
    }

    void Sign(const QString& what) { QFile(FShared + FStation + "." + what).open(QIODevice::WriteOnly); }
    // Signs `what` and waits until the other workstation signed it too.
    void Meet(const QString& what)
    {
        Sign(what);
        const QString other = FShared + (FStation == "A" ? "B" : "A") + "." + what;
        ASSERT_TRUE(WaitFor([&other] { return QFileInfo::exists(other); }, 120000))
            << "the other workstation never got to " << what.toStdString();
    }
    void OptimiseOwnOrder();

    QString FShared;
    QString FStation;
};

// Ticks this workstation's order among those of both, optimises it and, with
// the other workstation at the same point, applies it to the stock.
void ShopDayWorkstation::OptimiseOwnOrder()
{
    {
        TMemIniFile ini(DataRoot5() + "Vitralo.ini");
        ini.WriteInteger("OptimizareGeam", "Algoritm", 2);
        ini.WriteString("OptimizareGeam", "edtTimpPerCoala", "100");
        ini.UpdateFile();
    }
    // The other workstation's order is in the list too, once it is entered.
    Meet("entered");
    if (HasFailure())
        return;
    TTabComenziInLucru& tab = Orders();
    tab.ReincarcaListaComenzi();
    EXPECT_EQ(tab.clbComenzi->count(), 2) << "both workstations' orders";
    Activate(*tab.clbComenzi);
    int own = -1;
    for (int i = 0; i < tab.clbComenzi->count(); ++i)
        if (tab.Fisiere[static_cast<size_t>(i)].Fisier.endsWith(FNumeComanda))
            own = i;
    ASSERT_GE(own, 0);
    tab.clbComenzi->setCurrentRow(own);
    QTest::keyClick(tab.clbComenzi, Qt::Key_Space);
    ASSERT_TRUE(tab.Fisiere[static_cast<size_t>(own)].Ales);

    const TAcceptGlassSettings settings;
    WhenModal<TFormOptiGeam>(
        [this](TFormOptiGeam& window) {
            EXPECT_EQ(window.StringGrid1->rowCount(), 2) << "one line per glass code";
            QTest::mouseClick(window.ButtonOptiTot, Qt::LeftButton);
            EXPECT_TRUE(WaitFor([&window] { return !window.InPrelucrare(); }, 120000));
            Screenshot(window, "server-" + FStation.toLower() + "-optimisation");
            // Both plans are made on the same stock; now both apply them at once.
            Meet("optimised");
            if (HasFailure())
                return;
            WhenModal<TFormPreview>([](TFormPreview& preview) {
                EXPECT_GT(preview.PageCount(), 0);
                preview.close();
            });
            QTest::mouseClick(window.btnAplica, Qt::LeftButton);
        },
        180000);
    Command("Optimizare");
}

// A workstation of the shared-server day, run only by the test below in a
// process of its own with its own data root and display (hence disabled).
// Workstation A prepares the glass and the stock on the empty server first.
TEST_F(ShopDayWorkstation, DISABLED_Workstation)
{
    if (qEnvironmentVariable("VITRALO_DAY_PHASE") == "prepare") {
        for (auto step : {&ShopDay::FirstStart, &ShopDay::Fillings, &ShopDay::Stock}) {
            (this->*step)();
            if (HasFailure())
                return;
        }
        return;
    }
    Start();
    NewOrder();
    if (HasFailure())
        return;
    Screenshot(*Main(), "server-" + FStation.toLower() + "-order");
    OptimiseOwnOrder();
    if (HasFailure())
        return;
    // What the stock could no longer give, as the workstation was told.
    QFile result(FShared + FStation + ".messages");
    ASSERT_TRUE(result.open(QIODevice::WriteOnly));
    result.write(FPrompt.Messages().join('\n').toUtf8());
}

// This program again as a workstation, in a process group of its own so that
// its display and window manager go with it when it must be stopped.
class TWorkstation {
public:
    TWorkstation(const QString& shared, const QString& station, const QString& phase)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each on a display of its own, so that the two never take each other's keyboard focus.
        env.remove("DISPLAY");
        env.remove("VITRALO_ON_DISPLAY");
        env.insert("VITRALO_DAY_DATA_HOME", shared + "/" + station);
        env.insert("VITRALO_DAY_SHARED", shared);
        env.insert("VITRALO_DAY_STATION", station);
        env.insert("VITRALO_DAY_PHASE", phase);
        env.insert("VITRALO_SCREENS_DIR", QDir(ScreenshotFolder()).filePath("station-" + station.toLower()));
        FProcess.setProcessEnvironment(env);
        FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
        FProcess.setChildProcessModifier([] { ::setpgid(0, 0); });
        FProcess.start(QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=ShopDayWorkstation.DISABLED_Workstation"});
    }
    ~TWorkstation()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            ::kill(-static_cast<pid_t>(FProcess.processId()), SIGKILL);
            FProcess.waitForFinished(5000);
        }
    }
    TWorkstation(const TWorkstation&) = delete;
    TWorkstation& operator=(const TWorkstation&) = delete;

    // Whether it finished within `ms` and all its steps passed.
    bool Passed(int ms)
    {
        WaitFor([this] { return FProcess.state() == QProcess::NotRunning; }, ms);
        return FProcess.state() == QProcess::NotRunning && FProcess.exitStatus() == QProcess::NormalExit &&
            FProcess.exitCode() == 0;
    }

private:
    QProcess FProcess;
};

// What the saved plans took from the stock and gave back to it, per glass code.
struct TConsum {
    QMap<QString, int> coli; // full sheets
    QMap<QString, int> resturi; // stock offcuts
    QMap<QString, int> resturiNoi; // reusable offcuts cut off
};

TConsum ConsumulPlanurilor(TSqlConnection& connection)
{
    TConsum consum;
    QSqlQuery query = connection.Execute("SELECT Opti FROM Optimizari");
    while (query.next()) {
        TGeamOpti geam;
        EXPECT_TRUE(ReadOptimizare(query.value(0).toByteArray(), geam));
        const TPlanGeam plan = PlanulGeamului(geam);
        for (const TFoaieFolosita& foaie : plan.Foi) {
            (foaie.Coala ? consum.coli : consum.resturi)[plan.Cod] += 1;
            consum.resturiNoi[plan.Cod] += static_cast<int>(foaie.ResturiNoi.size());
        }
    }
    return consum;
}

// Two workstations with data roots of their own share one PostgreSQL
// database: one sets up the glass and the stock, then both enter an order,
// optimise it and apply it to the stock at the same time.
TEST(ShopDayOnAServer, TwoWorkstationsShareOneDatabase)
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
        // What "Conectare la date" writes on each workstation.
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
    ASSERT_TRUE(TWorkstation(folder.path(), "A", "prepare").Passed(120000)) << "the glass and the stock set up";

    // Both start at once, each on a display it takes for itself.
    TWorkstation a(folder.path(), "A", "work");
    TWorkstation b(folder.path(), "B", "work");
    EXPECT_TRUE(a.Passed(240000)) << "workstation A";
    EXPECT_TRUE(b.Passed(120000)) << "workstation B";
    ASSERT_FALSE(::testing::Test::HasFailure());

    std::unique_ptr<TSqlConnection> connection = server.NewConnection();
    connection->Connect();
    const auto count = [&connection](const QString& sql) { return connection->ExecScalar(sql).toInt(); };

    // Every order of both, cut to the end, with all its panes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ComNeexec"), 0);
    for (const QString& station : stations) {
        const QString comanda = "'%Popescu " + station + "'";
        EXPECT_EQ(count("SELECT COUNT(*) FROM ComExec WHERE Fisier LIKE " + comanda), 1) << station.toStdString();
        EXPECT_EQ(
            count("SELECT SUM(d.NrBuc) FROM DimExec d JOIN ComExec c ON c.ID = d.IDCom WHERE c.Fisier LIKE " + comanda),
            7)
            << station.toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Optimizari WHERE Comenzi LIKE " + comanda), 2)
            << "both glass codes of " << station.toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ComExec"), 2);

    EXPECT_EQ(count("SELECT COUNT(*) FROM Optimizari"), 4) << "two glass codes on each workstation";
    EXPECT_EQ(count("SELECT COUNT(DISTINCT NrOpti) FROM Optimizari"), 4) << "no optimisation number twice";

    // The stock: what it held, less what both plans took, plus the offcuts
    // they cut off; an offcut that the first took is missing to the second.
    int lipsa = 0;
    for (const QString& station : stations) {
        QFile messages(folder.filePath(station + ".messages"));
        ASSERT_TRUE(messages.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(messages.readAll());
        EXPECT_FALSE(text.contains(MesajColoaLipsa)) << "sheets enough for both";
        lipsa += static_cast<int>(text.count(MesajRestLipsa));
    }
    const TConsum consum = ConsumulPlanurilor(*connection);
    EXPECT_EQ(count("SELECT SUM(NrBuc) FROM StocGeam WHERE Cod = 'G4' AND Coala = 'X'"), 10 - consum.coli["G4"]);
    EXPECT_EQ(count("SELECT SUM(NrBuc) FROM StocGeam WHERE Cod = 'G4L' AND Coala = 'X'"), 5 - consum.coli["G4L"]);
    EXPECT_EQ(count("SELECT COALESCE(SUM(NrBuc), 0) FROM StocGeam WHERE COALESCE(Coala, '') = ''"),
        1 - (consum.resturi["G4"] + consum.resturi["G4L"] - lipsa) + consum.resturiNoi["G4"] +
            consum.resturiNoi["G4L"]);
    EXPECT_EQ(count("SELECT COUNT(*) FROM StocGeam WHERE NrBuc < 0"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT Cod, CodRest FROM StocGeam WHERE COALESCE(Coala, '') = '' "
                    "GROUP BY Cod, CodRest HAVING COUNT(*) > 1) d"),
        0)
        << "no offcut number twice";
}

} // namespace
} // namespace vitralo::testing

// Times what a user waits for in the "Comenzi executate" and "Optimizari
// executate" tabs of a shop that has worked for years: 5,000 executed orders
// with 100,000 pane lines and 5,000 stored optimisations spread over five
// years, one month busier than the others. Opening either tab on the busiest
// month, moving through its executed orders (the marked order's panes come
// through the tab's 50 ms timer) and loading a stored plan into the labels,
// each repeated; prints one JSON line per server and step with the median and
// the slowest time. SQLite always; PostgreSQL (a database of its own, dropped
// afterwards) when VITRALO_PG_HOST, _PORT, _USER, _PASSWORD and _DATABASE name
// a server.
#include "app/executed/TabComenziExecutate.h"
#include "app/executed/TabOptimizariExecutate.h"
#include "app/startup/ApplicationContext.h"
#include "bench/common/StoredPlan.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/clock/Clock.h"
#include "platform/ini/MemIniFile.h"
#include "platform/process/ProcessStart.h"
#include "platform/protect/DPAPI.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutKeys.h"
#include "shared/product/DataFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace vitralo;

namespace {

constexpr int Comenzi = 5000;
constexpr int LiniiPeComanda = 20;
constexpr int Optimizari = 5000;
constexpr int Luni = 60; // January 2021 .. December 2025
constexpr int LunaAglomerata = 38; // March 2024
constexpr int ComenziInLunaAglomerata = 600;
constexpr int OptimizariInLunaAglomerata = 400;
constexpr int Repetari = 15;

QDate Luna(int index) { return QDate(2021, 1, 1).addMonths(index); }
QString TextLuna(int index) { return Luna(index).toString(QStringLiteral("MM.yyyy")); }

// The month of the i-th of `total` rows: the busy month takes `inAglomerata`
// of them, the others share the rest in turn.
int LunaRandului(int i, int total, int inAglomerata)
{
    if (i < inAglomerata)
        return LunaAglomerata;
    const int luna = (i - inAglomerata) * (Luni - 1) / (total - inAglomerata);
    return luna >= LunaAglomerata ? luna + 1 : luna;
}

void Fill(TSqlConnection& connection)
{
    TSqlTransaction transaction(connection);
    constexpr int Lot = 20; // orders per statement, 400 pane lines
    for (int c0 = 0; c0 < Comenzi; c0 += Lot) {
        QStringList comenzi;
        QVariantList valoriComenzi;
        QStringList linii;
        QVariantList valoriLinii;
        for (int c = c0; c < c0 + Lot; ++c) {
            const int id = c + 1;
            const QDate zi = Luna(LunaRandului(c, Comenzi, ComenziInLunaAglomerata)).addDays(c % 27);
            const QString fisier = QStringLiteral("%1 Client %2").arg(id).arg(c % 311);
            comenzi << QStringLiteral("(?,?,?,?,?)");
            valoriComenzi << id << fisier << QStringLiteral("C%1").arg(id) << zi << zi;
            for (int l = 0; l < LiniiPeComanda; ++l) {
                linii << QStringLiteral("(?,?,?,?,?,?,'G4',?,'G6',?,'D16','4-16-6')");
                const int bucati = 1 + l % 3;
                valoriLinii << id << fisier << QStringLiteral("F%1").arg(l + 1) << 400 + l * 37 << 300 + l * 29
                            << bucati << bucati << bucati;
            }
        }
        connection.ExecSQL(
            QStringLiteral("INSERT INTO ComExec (ID, Fisier, CodIntern, DataCreare, DataIncepere) VALUES ") +
                comenzi.join(QLatin1Char(',')),
            valoriComenzi);
        connection.ExecSQL(QStringLiteral("INSERT INTO DimExec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, "
                                          "Taiat1, CodGeam2, Taiat2, CodDist1, DenTermopan) VALUES ") +
                linii.join(QLatin1Char(',')),
            valoriLinii);
    }
    for (int o = 0; o < Optimizari; ++o) {
        const QDate zi = Luna(LunaRandului(o, Optimizari, OptimizariInLunaAglomerata)).addDays(o % 27);
        connection.ExecSQL(QStringLiteral("INSERT INTO Optimizari (NrOpti, Data, CodGeam, DenumireGeam, Comenzi, Opti) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
            {o + 1, zi, QStringLiteral("G4"), QStringLiteral("Float G4"), QStringLiteral("Comanda %1").arg(o),
                bench::StoredPlan(o + 1, QStringLiteral("G%1").arg(4 + (o + 1) % 3 * 2), 6)});
    }
    transaction.Commit();
}

// The rows are counted after the timing (an argument list has no order of evaluation).
void Report(const QString& server, const char* step, std::vector<double> ms, const std::function<int()>& rows)
{
    std::sort(ms.begin(), ms.end());
    std::printf("{\"server\":\"%s\",\"step\":\"%s\",\"rows\":%d,\"median_ms\":%.1f,\"max_ms\":%.1f}\n",
        qPrintable(server), step, rows(), ms[ms.size() / 2], ms.back());
    std::fflush(stdout);
}

std::vector<double> Time(const std::function<void(int)>& before, const std::function<void(int)>& step)
{
    std::vector<double> ms;
    for (int i = 0; i < Repetari; ++i) {
        if (before)
            before(i);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        step(i);
        QApplication::processEvents();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

// Lets the tab's coalescing timer run, as the event loop does between key presses.
void AsteaptaTimerul(QTimer& timer)
{
    while (timer.isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Run(const QString& server, TApplicationContext& context)
{
    QElapsedTimer umplere;
    umplere.start();
    Fill(context.Sql().ucVL);
    std::fprintf(stderr, "%s: filled in %.1f s\n", qPrintable(server), umplere.elapsed() / 1000.0);
    const QString aglomerata = TextLuna(LunaAglomerata);
    const QString alta = TextLuna(3);

    TTabComenziExecutate comenzi(context);
    comenzi.resize(1200, 800);
    comenzi.show();
    Report(server, "executed_orders_month_list", Time(nullptr, [&](int) { comenzi.ReincarcaLuniComExec(); }),
        [&] { return comenzi.cobxLunaComExec()->count(); });
    QComboBox& lunaComenzi = *comenzi.cobxLunaComExec();
    Report(server, "open_executed_orders_busiest_month",
        Time([&](int) { lunaComenzi.setCurrentText(alta); },
            [&](int) {
                lunaComenzi.setCurrentText(aglomerata);
                AsteaptaTimerul(*comenzi.TimerComExec());
            }),
        [&] { return comenzi.uqComExecV().RecordCount(); });

    // One order after another, as the arrow key moves in the grid: the
    // current order alone is marked, and its panes follow through the timer.
    TSqlQuery& comExec = comenzi.uqComExecV();
    TDBGrid& grila = *comenzi.dbgfComExec()->DBGrid();
    grila.setFocus();
    auto jos = [&grila] {
        QKeyEvent tasta(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&grila, &tasta);
    };
    comExec.First();
    AsteaptaTimerul(*comenzi.TimerComExec());
    Report(server, "scroll_executed_orders_with_timer",
        Time(nullptr,
            [&](int) {
                jos();
                AsteaptaTimerul(*comenzi.TimerComExec());
            }),
        [&] { return comenzi.uqDimExecV().RecordCount(); });
    Report(server, "scroll_executed_orders_work_only",
        Time(nullptr,
            [&](int) {
                jos();
                comenzi.TimerComExec()->stop();
                comenzi.TimerComExecTimer();
            }),
        [&] { return comenzi.uqDimExecV().RecordCount(); });
    // Thirty orders marked at once.
    Report(server, "thirty_marked_orders_panes",
        Time(
            [&](int i) {
                grila.ClearSelectedRows();
                comExec.First();
                comExec.MoveBy(i * 10);
                for (int k = 0; k < 30; ++k, comExec.Next())
                    grila.SetRowSelected(comExec.GetBookmark(), true);
                AsteaptaTimerul(*comenzi.TimerComExec());
            },
            [&](int) {
                comenzi.TimerComExec()->start();
                AsteaptaTimerul(*comenzi.TimerComExec());
            }),
        [&] { return comenzi.uqDimExecV().RecordCount(); });
    comenzi.hide();

    TTabOptimizariExecutate optimizari(context);
    optimizari.resize(1200, 800);
    optimizari.show();
    optimizari.ReincarcaLuniOptimizari();
    QComboBox& lunaOptimizari = *optimizari.cobxLunaOptimizari();
    Report(server, "open_optimisations_busiest_month",
        Time(
            [&](int) { lunaOptimizari.setCurrentText(alta); }, [&](int) { lunaOptimizari.setCurrentText(aglomerata); }),
        [&] { return optimizari.uqOptimizariV().RecordCount(); });
    TSqlQuery& opti = optimizari.uqOptimizariV();
    opti.First();
    Report(server, "load_stored_plan_into_labels", Time(nullptr, [&](int) { opti.Next(); }), [] { return 1; });
    if (optimizari.edtCodOpti()->text().isEmpty())
        throw std::runtime_error("no plan was loaded");
}

QString Env(const char* name) { return QString::fromLocal8Bit(std::getenv(name)); }

// A context on the data root's database as "Local.INI" names it.
void RunOnDataRoot(const QString& server)
{
    TApplicationContext context(UserPrompt(), Shell(), CurrentClock());
    if (!context.Sql().Conecteaza())
        throw std::runtime_error("no connection");
    Run(server, context);
}

} // namespace

int main(int argc, char* argv[])
{
    vitralo::PrepareProcess(argv); // as the programs run
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The data root (ini files, the embedded database) in a folder of its own.
    QTemporaryDir dataHome;
    setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    QDir().mkpath(DataDir5());
    // As in the program, the grids keep their layouts in the product ini at every month change.
    CaleIniProgram = DataRoot5();
    NumeIniProgram = QStringLiteral("Vitralo");
    RunOnDataRoot(QStringLiteral("SQLite"));

    if (!Env("VITRALO_PG_HOST").isEmpty()) {
        // A database of its own on the server, dropped afterwards.
        const QString database = QStringLiteral("bench_executed_%1").arg(QCoreApplication::applicationPid());
        TSqlConnection admin;
        admin.ProviderName = SqlProviderPostgreSQL;
        admin.Server = Env("VITRALO_PG_HOST");
        admin.Port = Env("VITRALO_PG_PORT").toInt();
        admin.Username = Env("VITRALO_PG_USER");
        admin.Password = Env("VITRALO_PG_PASSWORD");
        admin.Database = Env("VITRALO_PG_DATABASE");
        admin.Connect();
        admin.ExecSQL(QStringLiteral("CREATE DATABASE ") + database);
        {
            TMemIniFile ini(DataRoot5() + QStringLiteral("Local.INI"));
            ini.WriteString(LocalIniSection, QStringLiteral("ServerType"), SqlProviderPostgreSQL);
            ini.WriteString(LocalIniSection, QStringLiteral("DataBase"), database);
            ini.WriteString(LocalIniSection, QStringLiteral("HostName"), admin.Server);
            ini.WriteString(LocalIniSection, QStringLiteral("UserName"), admin.Username);
            ini.WriteInteger(LocalIniSection, QStringLiteral("PortNum"), admin.Port);
            ini.UpdateFile();
            TDPAPI::EncryptStringToFile(admin.Password, DataRoot5() + QStringLiteral("Local.psw"));
        }
        try {
            RunOnDataRoot(QStringLiteral("PostgreSQL"));
        } catch (...) {
            admin.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + database);
            throw;
        }
        admin.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS ") + database);
    }
    return 0;
}

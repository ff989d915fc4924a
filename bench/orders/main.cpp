// Times what a user waits for in the orders-in-work tab of a grown shop: 200
// orders with 100 pane lines each in the pane view behind the filter grid.
// Ticking one order, ticking all of them and entering one pane line through
// the entry panel, each repeated; prints one JSON line per server and step
// with the median and the slowest time. SQLite always; PostgreSQL when
// VITRALO_PG_HOST, _PORT, _USER, _PASSWORD and _DATABASE name a server.
#include "datamodel/orders/OrderList.h"
#include "datamodel/orders/PaneView.h"
#include "datamodel/schema/SchemaCreation.h"
#include "platform/process/ProcessStart.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace vitralo;

namespace {

// The 200 orders of 100 lines give the 20,000 pane lines that Report prints as "lines". Repetari
// is odd, so the middle element of the sorted times, ms[7] of 15, is the true median.
constexpr int Comenzi = 200;
constexpr int LiniiPeComanda = 100;
constexpr int Repetari = 15;

// Each order goes in with its own ID, which its lines repeat as IDCom. All orders share one
// transaction, so the database does not commit after each statement.
void Fill(TSqlConnection& connection)
{
    TSqlTransaction transaction(connection);
    for (int c = 1; c <= Comenzi; ++c) {
        connection.ExecSQL(QStringLiteral("INSERT INTO ComNeexec (ID, Fisier, DataLivrare) VALUES (?, ?, ?)"),
            {c, QStringLiteral("Comanda %1").arg(c), QDate(2027, 1, 1).addDays(c % 30)});
        QStringList rows;
        // Eight values are bound per line, in the order of the question marks in the row text, so
        // one order's INSERT carries 800. A column added to the row needs its value at the same
        // place here, and more lines per order raise the count towards the database's parameter
        // limit.
        QVariantList values;
        for (int i = 0; i < LiniiPeComanda; ++i) {
            rows << QStringLiteral("(?,?,?,?,?,?,'4F',0,?,'4F',0,?,'D16','4F+4F')");
            const int pieces = 1 + i % 4;
            values << c << QStringLiteral("Comanda %1").arg(c) << QStringLiteral("P%1").arg(i) << 300 + i * 7
                   << 400 + i * 5 << pieces << pieces << pieces;
        }
        connection.ExecSQL(QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, "
                                          "Taiat1, DeTaiat1, CodGeam2, Taiat2, DeTaiat2, CodDist1, DenTermopan) "
                                          "VALUES ") +
                rows.join(QLatin1Char(',')),
            values);
    }
    transaction.Commit();
}

// Takes the times by value because it sorts them. The list must not be empty: both the median and
// the maximum read an element.
void Report(const char* server, const char* step, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("{\"server\":\"%s\",\"step\":\"%s\",\"orders\":%d,\"lines\":%d,\"median_ms\":%.1f,\"max_ms\":%.1f}\n",
        server, step, Comenzi, Comenzi * LiniiPeComanda, ms[ms.size() / 2], ms.back());
    std::fflush(stdout);
}

// Passes the run number to the step so that each run can use other data. There is no warm-up, so a
// slow first run counts and may show up as the maximum.
std::vector<double> Time(const std::function<void(int)>& step)
{
    std::vector<double> ms;
    for (int i = 0; i < Repetari; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        // Handles the events the step left queued, such as repaints, before the clock is read, so
        // their cost belongs to the step.
        QApplication::processEvents();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

void Run(const char* server, TSqlConnection& connection)
{
    // Asks for the table names anew at each check and ignores case, since PostgreSQL folds
    // unquoted names to lower case.
    CreateMissingTables(connection,
        [&connection](const QString& name) { return connection.TableNames().contains(name, Qt::CaseInsensitive); });
    Fill(connection);

    TSqlQuery view(&connection, QStringLiteral("uqDimNeexecV"));
    view.SetSQL(QStringLiteral("SELECT * FROM DimNeexec"));
    view.KeyFields = QStringLiteral("ID");
    // Matches no row, so the view opens empty and the first tick is what brings in lines.
    view.SetFilter(QStringLiteral("1=0"));
    view.SetFiltered(true);
    view.Open();
    TDBGridFilter grid;
    grid.resize(1000, 600);
    grid.SetCDS(&view);
    grid.EnableEditing();
    grid.Open();
    grid.show();
    TGeamuriComenzi geamuri(view);
    // Lets geamuri set its order filter through the grid, which is attached to the same view.
    geamuri.SeteazaFiltru = [&grid](const QString& filtru) { grid.SetFiltruSuplimentar(filtru); };
    QString status;
    geamuri.AfisareNrGeamuri = [&status](const QString& text) { status = text; };

    TArrayOfFisiere fisiere;
    for (int c = 1; c <= Comenzi; ++c)
        fisiere.push_back({c, QStringLiteral("Comanda %1").arg(c), QString(), false});
    // Sets Ales on every order, so a tick replaces the earlier selection instead of adding to it.
    // The search through ids is part of the measured time: about 20,000 comparisons when all 200
    // are ticked.
    auto tick = [&](const std::vector<int>& ids) {
        for (TFisiere& fisier : fisiere)
            fisier.Ales = std::find(ids.begin(), ids.end(), fisier.IDCom) != ids.end();
        geamuri.AfiseazaComenzile(FiltruComenzi(fisiere));
    };
    // Steps by 13 so that each run ticks another order: 1, 14, 27 and so on up to 183, without a
    // repeat in 15 runs.
    Report(server, "tick_one_order", Time([&](int i) { tick({1 + i * 13 % Comenzi}); }));
    std::vector<int> all;
    for (int c = 1; c <= Comenzi; ++c)
        all.push_back(c);
    Report(server, "tick_all_orders", Time([&](int) { tick(all); }));

    // Leaves only order 7 ticked, the same order the panel values below name.
    tick({7});
    // Fixed answers take the place of the entry panel, so no run waits for a user.
    geamuri.Panou = [] {
        return std::optional<TValoriPanou>(
            TValoriPanou {7, QStringLiteral("Comanda 7"), {"4F", "4F", "", "D16", ""}, QString(), "24 mm"});
    };
    // The lines N0 to N14 stay in the table, so each run works on one line more than the run
    // before.
    Report(server, "enter_pane_line", Time([&](int i) {
        view.Append();
        view.FieldByName(QStringLiteral("Descriere")).SetAsString(QStringLiteral("N%1").arg(i));
        view.FieldByName(QStringLiteral("X")).SetAsInteger(1000);
        view.FieldByName(QStringLiteral("Y")).SetAsInteger(700);
        view.FieldByName(QStringLiteral("NrBuc")).SetAsInteger(2);
        view.Post();
    }));
    // Goes to stderr so that stdout holds JSON lines only.
    std::fprintf(stderr, "%s: %s\n", server, qPrintable(status));
    // Detaches the grid while the view is still alive.
    grid.SetCDS(nullptr);
}

// An unset variable gives a null QString, which counts as empty and converts to port 0.
QString Env(const char* name) { return QString::fromLocal8Bit(std::getenv(name)); }

} // namespace

int main(int argc, char* argv[])
{
    vitralo::PrepareProcess(argv); // as the programs run
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    {
        // Declared before the connection and so destroyed after it: the folder is removed once the
        // connection to the file in it is gone.
        QTemporaryDir folder;
        TSqlConnection connection;
        connection.ProviderName = SqlProviderSQLite;
        connection.Database = folder.filePath(QStringLiteral("bench.sqlite"));
        connection.Connect();
        Run("SQLite", connection);
    }
    if (!Env("VITRALO_PG_HOST").isEmpty()) {
        TSqlConnection connection;
        connection.ProviderName = SqlProviderPostgreSQL;
        connection.Server = Env("VITRALO_PG_HOST");
        connection.Port = Env("VITRALO_PG_PORT").toInt();
        connection.Username = Env("VITRALO_PG_USER");
        connection.Password = Env("VITRALO_PG_PASSWORD");
        connection.Database = Env("VITRALO_PG_DATABASE");
        // The process number in the name keeps runs at the same time on one server apart, and
        // limits the DROP below to this run's own tables.
        const QString schema = QStringLiteral("bench_orders_%1").arg(QCoreApplication::applicationPid());
        connection.SpecificOptions.insert(QStringLiteral("Schema"), schema);
        connection.Connect();
        try {
            Run("PostgreSQL", connection);
        } catch (...) {
            // Run has been left by now, so its view and grid no longer exist when the schema is
            // dropped. The same statement follows the normal path.
            connection.ExecSQL(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
            throw;
        }
        connection.ExecSQL(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
    }
    return 0;
}

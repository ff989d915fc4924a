// Times the SQL dataset over the pane table on a local SQLite file: 20,000
// rows appended and written by one ApplyUpdates, the table read whole, 1,000
// rows edited and posted inside one transaction. Then a grid over 100,000
// executed pane lines (a shop of several years): opening it, scrolling it end
// to end, and editing and posting one row, with the model resets and the
// statements sent counted. Prints one JSON line per step.
#include "datamodel/schema/TableBuilder.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/process/ProcessStart.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/controls/grid/DBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

using namespace vitralo;

namespace {

constexpr int rowCount = 20000;
constexpr int edits = 1000;
constexpr int gridRows = 100000;

void Report(const char* step, qint64 ns)
{
    // The row count follows from the first letter of the step name: "edit_and_post" reports 1000,
    // "append_and_apply" and "open" report 20000. A new step whose name starts with e would report
    // 1000 as well.
    std::printf("{\"step\":\"%s\",\"rows\":%d,\"ms\":%.1f}\n", step, step[0] == 'e' ? edits : rowCount, ns / 1e6);
}

// The rows figure is the size of the table behind the grid, also for the steps that change a
// single row.
void ReportGrid(const char* step, qint64 ns, int resets, int statements)
{
    std::printf("{\"step\":\"%s\",\"rows\":%d,\"ms\":%.1f,\"model_resets\":%d,\"statements\":%d}\n", step, gridRows,
        ns / 1e6, resets, statements);
    std::fflush(stdout);
}

// 100,000 executed pane lines written in one transaction.
void FillExecutedPanes(TSqlConnection& connection)
{
    const TTableDescription& panes = *FindTableDescription("DimExec");
    BuildTable(panes, panes.Name, connection.ServerKind(), connection, tbkTableAndIndex);
    TSqlTransaction transaction(connection);
    // Each order gets 25 lines, so the table holds 4000 orders, with positions 0 to 24 in each.
    for (int i = 0; i < gridRows; ++i)
        connection.ExecSQL(QStringLiteral("INSERT INTO DimExec (IDCom, Fisier, X, Y, NrBuc, CodGeam1, Descriere) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {i / 25, QStringLiteral("Comanda %1").arg(i / 25), 300 + i % 1500, 400 + i % 1200, 1 + i % 4,
                QStringLiteral("4F"), QStringLiteral("Poz %1").arg(i % 25)});
    transaction.Commit();
}

void GridSteps(TSqlConnection& connection)
{
    // Filled before the monitor is set, so these inserts do not enter the statement counts.
    FillExecutedPanes(connection);
    int statements = 0;
    connection.Monitor = [&statements](const QString&) { ++statements; };
    TSqlQuery query(&connection, "uqDimExecV");
    query.SetSQL("SELECT * FROM DimExec");
    query.KeyFields = "ID";
    TDBGrid grid;
    grid.resize(1000, 700);

    QElapsedTimer timer;
    timer.start();
    query.Open();
    // The timer and the statement count run on after this report, so the next one includes the
    // opening of the query. Resets are passed as 0 because nothing counts them yet.
    ReportGrid("grid_query_open", timer.nsecsElapsed(), 0, statements);
    grid.SetDataSet(&query);
    grid.SetReadOnly(false);
    grid.show();
    QApplication::processEvents();
    ReportGrid("grid_open_with_query", timer.nsecsElapsed(), 0, statements);

    int resets = 0;
    // Connected after the grid has opened, so only later resets count. The counter is not zeroed
    // between steps and its figures add up to the end, whereas `statements` starts again at each
    // step.
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    statements = 0;
    timer.restart();
    QScrollBar* bar = grid.verticalScrollBar();
    for (int page = 0; page <= 200; ++page) {
        bar->setValue(bar->maximum() * page / 200);
        // repaint() draws at once. With update() the paint requests of the 201 positions could
        // merge, and the step would time far fewer drawings.
        grid.viewport()->repaint();
    }
    grid.setCurrentIndex(grid.model()->index(gridRows - 1, 2));
    QApplication::processEvents();
    ReportGrid("grid_scroll_200_pages_and_go_to_end", timer.nsecsElapsed(), resets, statements);

    statements = 0;
    timer.restart();
    // A row in the middle of the table. The fill writes NrBuc from 1 to 4, so setting 7 is a real
    // change whichever row stands here.
    const int row = gridRows / 2;
    const int column = grid.ColumnByFieldName(QStringLiteral("NrBuc"));
    grid.setCurrentIndex(grid.model()->index(row, column));
    grid.model()->setData(grid.model()->index(row, column), 7);
    grid.setCurrentIndex(grid.model()->index(row + 1, column)); // leaving the row posts it
    QApplication::processEvents();
    ReportGrid("grid_edit_and_post_one_row", timer.nsecsElapsed(), resets, statements);

    statements = 0;
    timer.restart();
    grid.InsertRow(true);
    // The old rows end at index gridRows - 1, so the appended row is found at gridRows.
    grid.model()->setData(grid.model()->index(gridRows, grid.ColumnByFieldName(QStringLiteral("Fisier"))),
        QStringLiteral("Comanda noua"));
    grid.model()->setData(grid.model()->index(gridRows, column), 2);
    // Posts the new row explicitly, where the step before posts by moving to another row.
    grid.PostRow();
    QApplication::processEvents();
    ReportGrid("grid_append_and_post_one_row", timer.nsecsElapsed(), resets, statements);
    // The monitor holds a reference to the local `statements`, and the connection outlives this
    // function.
    connection.Monitor = nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    vitralo::PrepareProcess(argv); // as the programs run
    // Qt chooses its platform plugin when QApplication is constructed, so the default has to be
    // set before that. A value from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Declared before the connection and therefore destroyed after it, so the folder is still
    // there while the connection goes away.
    QTemporaryDir folder;
    TSqlConnection connection;
    connection.ProviderName = SqlProviderSQLite;
    connection.Database = folder.filePath("bench.sqlite");
    connection.Connect();
    const TTableDescription& panes = *FindTableDescription("DimNeexec");
    BuildTable(panes, panes.Name, connection.ServerKind(), connection, tbkTableAndIndex);

    TSqlQuery query(&connection, "uqDimNeexec");
    query.SetSQL("SELECT * FROM DimNeexec");
    query.KeyFields = "ID";
    // Posted rows wait in the dataset until ApplyUpdates, so the first step times the building of
    // all rows and their writing together.
    query.CachedUpdates = true;
    query.Open();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rowCount; ++i) {
        query.Append();
        query.FieldByName("IDCom").SetAsInteger(i / 20);
        query.FieldByName("Fisier").SetAsString(QStringLiteral("Comanda %1").arg(i / 20));
        query.FieldByName("X").SetAsInteger(300 + i % 1500);
        query.FieldByName("Y").SetAsInteger(400 + i % 1200);
        query.FieldByName("NrBuc").SetAsInteger(1 + i % 4);
        query.FieldByName("CodGeam1").SetAsString(QStringLiteral("4F"));
        query.FieldByName("Pret").SetAsFloat(12.5 + i % 7);
        query.Post();
    }
    query.ApplyUpdates();
    Report("append_and_apply", timer.nsecsElapsed());

    query.Close();
    // Switched off while the query is closed, so that the edits below go out with each Post
    // instead of waiting for ApplyUpdates.
    query.CachedUpdates = false;
    timer.restart();
    query.Open();
    Report("open", timer.nsecsElapsed());

    timer.restart();
    // Begun after the timer restarts and committed before the report, so the transaction's own
    // cost is part of the step. Its commit must also come before GridSteps, which opens another
    // transaction on this connection.
    TSqlTransaction transaction(connection);
    query.First();
    // 1000 edits stay well within the 20000 rows, so Next does not reach the end.
    for (int i = 0; i < edits; ++i) {
        query.Edit();
        query.FieldByName("Taiat1").SetAsInteger(1);
        query.Post();
        query.Next();
    }
    transaction.Commit();
    Report("edit_and_post", timer.nsecsElapsed());

    GridSteps(connection);
    return 0;
}

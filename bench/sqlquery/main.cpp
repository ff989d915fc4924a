// Times the SQL dataset over the pane table on a local SQLite file: 20,000
// rows appended and written by one ApplyUpdates, the table read whole, 1,000
// rows edited and posted inside one transaction. Prints one JSON line per step.
#include "datamodel/schema/TableBuilder.h"
#include "platform/sqldataset/SqlQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace vitralo;

namespace {

constexpr int rowCount = 20000;
constexpr int edits = 1000;

void Report(const char* step, qint64 ns)
{
    std::printf("{\"step\":\"%s\",\"rows\":%d,\"ms\":%.1f}\n", step, step[0] == 'e' ? edits : rowCount, ns / 1e6);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    TSqlConnection connection;
    connection.ProviderName = SqlProviderSQLite;
    connection.Database = folder.filePath("bench.sqlite");
    connection.Connect();
    const TTableDescription& panes = *FindTableDescription("DimNeexec");
    BuildTable(panes, panes.Name, connection.ProviderName, connection, tbkTableAndIndex);

    TSqlQuery query(&connection, "uqDimNeexec");
    query.SetSQL("SELECT * FROM DimNeexec");
    query.KeyFields = "ID";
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
    query.CachedUpdates = false;
    timer.restart();
    query.Open();
    Report("open", timer.nsecsElapsed());

    timer.restart();
    TSqlTransaction transaction(connection);
    query.First();
    for (int i = 0; i < edits; ++i) {
        query.Edit();
        query.FieldByName("Taiat1").SetAsInteger(1);
        query.Post();
        query.Next();
    }
    transaction.Commit();
    Report("edit_and_post", timer.nsecsElapsed());
    return 0;
}

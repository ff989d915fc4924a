// Times the in-memory table on a 100,000-row, 20-field table: save, load,
// sort by two fields, filter by an expression, 10,000 key searches.
// Prints one JSON line per step.
#include "platform/dataset/MemDataSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace vitralo;

namespace {

constexpr int rowCount = 100000;
constexpr int searches = 10000;

void Report(const char* step, qint64 ns, const QString& extra = {})
{
    std::printf("{\"step\":\"%s\",\"ms\":%.1f%s}\n", step, ns / 1e6, qPrintable(extra));
}

void Fill(TMemDataSet& table)
{
    for (int i = 0; i < 6; ++i)
        table.FieldDefs().Add(QStringLiteral("Text%1").arg(i), ftWideString, 30);
    for (int i = 0; i < 6; ++i)
        table.FieldDefs().Add(QStringLiteral("Int%1").arg(i), ftInteger);
    for (int i = 0; i < 4; ++i)
        table.FieldDefs().Add(QStringLiteral("Float%1").arg(i), ftFloat);
    table.FieldDefs().Add("Data", ftDateTime);
    table.FieldDefs().Add("Flag", ftBoolean);
    table.FieldDefs().Add("Memo", ftWideMemo);
    table.FieldDefs().Add("Code", ftString, 10);
    table.CreateDataSet();
    table.SetLogChanges(false);
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int r = 0; r < rowCount; ++r) {
        table.Append();
        for (int i = 0; i < 6; ++i)
            table.Fields(i).SetValue(QStringLiteral("Text %1-%2").arg(i).arg((r * 7919 + i) % 100000));
        for (int i = 0; i < 6; ++i)
            table.Fields(6 + i).SetValue((r * (i + 3)) % 1000);
        for (int i = 0; i < 4; ++i)
            table.Fields(12 + i).SetValue(r * 0.25 + i);
        table.Fields(16).SetValue(start.addSecs(r * 60));
        table.Fields(17).SetValue(r % 2 == 0);
        if (r % 3 == 0)
            table.Fields(18).SetValue(QStringLiteral("Note for row %1").arg(r));
        table.Fields(19).SetValue(QStringLiteral("C%1").arg(r));
        table.Post();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.cds");
    QElapsedTimer timer;

    TMemDataSet table;
    timer.start();
    Fill(table);
    Report("append 100000 rows", timer.nsecsElapsed());

    timer.restart();
    table.SaveToFile(path);
    Report("save", timer.nsecsElapsed(), QStringLiteral(",\"bytes\":%1").arg(QFileInfo(path).size()));

    TMemDataSet loaded;
    timer.restart();
    loaded.LoadFromFile(path);
    Report("load", timer.nsecsElapsed(), QStringLiteral(",\"rows\":%1").arg(loaded.RecordCount()));

    timer.restart();
    loaded.SetIndexFieldNames("Int1;Text2");
    Report("sort by two fields", timer.nsecsElapsed());

    timer.restart();
    loaded.SetFilter("(Int0 >= 100 AND Int0 < 300) OR LOWER(Text3) LIKE '%-99%'");
    loaded.SetFiltered(true);
    Report("filter", timer.nsecsElapsed(), QStringLiteral(",\"rows\":%1").arg(loaded.RecordCount()));
    loaded.SetFiltered(false);

    int found = 0;
    timer.restart();
    for (int i = 0; i < searches; ++i) {
        const int r = (i * 10 + (i % 2)) % rowCount; // half of them exist, half do not
        const QString text = QStringLiteral("Text 2-%1").arg((r * 7919 + 2) % 100000 + (i % 2) * 100000);
        found += loaded.FindKey({(r * 4) % 1000, text}) ? 1 : 0;
    }
    Report("10000 key searches", timer.nsecsElapsed(), QStringLiteral(",\"found\":%1").arg(found));

    timer.restart();
    for (int i = 0; i < 100; ++i)
        loaded.Locate("Code", QStringLiteral("C%1").arg(i * 997));
    Report("100 Locate by a non-index field", timer.nsecsElapsed());
    return 0;
}

// Times the import of one exported pair into a local SQLite database and
// reports the peak resident memory of the process that imports it. The files
// are written by this process; each import runs in a child process of its own
// (this program started again with "--importa"), so its peak is its own. A
// further child only reads the two files, to show what the file reader holds.
//
//   bench_import [panes] [orders]    default: 100,000 panes, runs with 1 and 1,000 orders
//   bench_import --scrie DIR panes orders, then bench_import --importa DIR: one run by hand
#include "bench/common/PeakMemory.h"
#include "bench/common/QuietPrompt.h"
#include "datamodel/imports/PlanexaImport.h"
#include "datamodel/imports/TabelPlanexa.h"
#include "datamodel/messages/MessageTree.h"
#include "datamodel/schema/SchemaCreation.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/process/ProcessStart.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace vitralo;
using vitralo::bench::PeakRssMb;
using vitralo::bench::TPromptTacut;

namespace {

// A pair as the design program writes it, with every column the import reads.
void ScriePereche(const QString& folder, int panouri, int comenzi)
{
    TMemDataSet antete;
    antete.FieldDefs().Add("Fisier", ftWideString, 100);
    antete.FieldDefs().Add("Vanzator", ftWideString, 20);
    antete.FieldDefs().Add("CodClient", ftInteger);
    antete.FieldDefs().Add("Nume", ftWideString, 30);
    antete.FieldDefs().Add("NrOferta", ftInteger);
    antete.FieldDefs().Add("DataLivrare", ftDateTime);
    antete.FieldDefs().Add("CodUnicComanda", ftInteger);
    antete.CreateDataSet();
    for (int i = 0; i < comenzi; ++i) {
        antete.Append();
        antete.FieldByName("Fisier").SetAsString(QStringLiteral("Comanda %1").arg(i));
        antete.FieldByName("Vanzator").SetAsString(QStringLiteral("Vanzator"));
        antete.FieldByName("CodClient").SetAsInteger(i);
        antete.FieldByName("Nume").SetAsString(QStringLiteral("Client %1").arg(i));
        antete.FieldByName("NrOferta").SetAsInteger(1000 + i);
        antete.FieldByName("CodUnicComanda").SetAsInteger(i);
        antete.Post();
    }
    antete.SaveToFile(folder + QStringLiteral("ComGeamOpti.cds"));

    TMemDataSet geamuri;
    geamuri.FieldDefs().Add("Fisier", ftWideString, 100);
    geamuri.FieldDefs().Add("Descriere", ftWideString, 20);
    for (const char* f : {"X", "Y", "NrBuc", "NrUmplutura", "CodUnicElement_Fereastra"})
        geamuri.FieldDefs().Add(f, ftInteger);
    for (const char* f : {"CodGeam1", "CodGeam2", "CodGeam3", "CodDist1", "CodDist2"})
        geamuri.FieldDefs().Add(f, ftWideString, 30);
    geamuri.FieldDefs().Add("DenTermopan", ftWideString, 70);
    geamuri.FieldDefs().Add("ObsOchi", ftWideString, 100);
    for (const char* f : {"FormaNereg", "Sprosuri", "InCercevea"})
        geamuri.FieldDefs().Add(f, ftBoolean);
    geamuri.CreateDataSet();
    for (int i = 0; i < panouri; ++i) {
        geamuri.Append();
        geamuri.FieldByName("Fisier").SetAsString(QStringLiteral("Comanda %1").arg(i % comenzi));
        geamuri.FieldByName("Descriere").SetAsString(QStringLiteral("Poz %1").arg(i));
        geamuri.FieldByName("X").SetAsInteger(300 + i % 1500);
        geamuri.FieldByName("Y").SetAsInteger(400 + i % 1200);
        geamuri.FieldByName("NrBuc").SetAsInteger(1 + i % 4);
        geamuri.FieldByName("NrUmplutura").SetAsInteger(i % 7);
        geamuri.FieldByName("CodUnicElement_Fereastra").SetAsInteger(i);
        geamuri.FieldByName("CodGeam1").SetAsString(QStringLiteral("4F"));
        geamuri.FieldByName("CodGeam2").SetAsString(i % 3 == 0 ? QStringLiteral("4LowE") : QString());
        geamuri.FieldByName("CodDist1").SetAsString(QStringLiteral("D16"));
        geamuri.FieldByName("DenTermopan").SetAsString(QStringLiteral("4F-16-4LowE"));
        geamuri.FieldByName("ObsOchi").SetAsString(QStringLiteral("fereastra %1").arg(i / 4));
        geamuri.FieldByName("FormaNereg").SetAsBoolean(i % 50 == 0);
        geamuri.FieldByName("Sprosuri").SetAsBoolean(false);
        geamuri.FieldByName("InCercevea").SetAsBoolean(i % 2 == 0);
        geamuri.Post();
    }
    geamuri.SaveToFile(folder + QStringLiteral("DimGeamOpti.cds"));
}

int Importa(const QString& root)
{
    TSqlConnection connection;
    connection.ProviderName = SqlProviderSQLite;
    connection.Database = root + QStringLiteral("/vitralo.sqlite");
    connection.Connect();
    CreateMissingTables(connection, [](const QString&) { return false; });
    TPromptTacut prompt;
    TMessageTree tree;
    const QString data = root + QStringLiteral("/Date/");
    QDir().mkpath(data);
    TPreluarePlanexa preluare(connection, prompt, tree, data, {}, [] { return 46000.5; });
    // The first report comes before the files are read, the second once they
    // are read and the orders chosen, when the writing starts.
    int pasi = 0;
    double citireMs = 0;
    QElapsedTimer timer;
    preluare.SetProgres({[&](const QString&, int) {
                             if (++pasi == 2)
                                 citireMs = timer.nsecsElapsed() / 1e6;
                         },
        {}});
    timer.start();
    preluare.PreiaComenzi({root + QStringLiteral("/export/")});
    const double ms = timer.nsecsElapsed() / 1e6;
    const int panouri = connection.ExecScalar(QStringLiteral("SELECT COUNT(*) FROM DimNeexec")).toInt();
    const int comenzi = connection.ExecScalar(QStringLiteral("SELECT COUNT(*) FROM ComNeexec")).toInt();
    std::printf("{\"step\":\"import\",\"orders\":%d,\"panes\":%d,\"ms\":%.1f,\"read_ms\":%.1f,\"write_ms\":%.1f,"
                "\"peak_rss_mb\":%.1f,\"progress_calls\":%d}\n",
        comenzi, panouri, ms, citireMs, ms - citireMs, PeakRssMb(), pasi);
    return panouri > 0 ? 0 : 1;
}

int Citeste(const QString& root)
{
    QElapsedTimer timer;
    timer.start();
    const TTabelPlanexa comenzi = TTabelPlanexa::DinFisier(root + QStringLiteral("/export/ComGeamOpti.cds"));
    const TTabelPlanexa panouri = TTabelPlanexa::DinFisier(root + QStringLiteral("/export/DimGeamOpti.cds"));
    std::printf("{\"step\":\"read_files_only\",\"orders_rows\":%d,\"panes\":%d,\"ms\":%.1f,\"peak_rss_mb\":%.1f}\n",
        comenzi.Randuri(), panouri.Randuri(), timer.nsecsElapsed() / 1e6, PeakRssMb());
    return 0;
}

int Ruleaza(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    std::fflush(stdout);
    return child.exitCode();
}

} // namespace

int main(int argc, char** argv)
{
    vitralo::PrepareProcess(argv); // as the programs run
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--importa"))
        return Importa(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--citeste"))
        return Citeste(args[2]);
    // The files alone, kept, for a profiler to run "--importa" on.
    if (args.size() == 5 && args[1] == QLatin1String("--scrie")) {
        QDir().mkpath(args[2] + QStringLiteral("/export/"));
        QFile(args[2] + QStringLiteral("/export/ExportVitralo.sgn")).open(QIODevice::WriteOnly);
        ScriePereche(args[2] + QStringLiteral("/export/"), args[3].toInt(), args[4].toInt());
        return 0;
    }

    const int panouri = args.size() > 1 ? args[1].toInt() : 100000;
    QList<int> comenzi = {1, 1000};
    if (args.size() > 2)
        comenzi = {args[2].toInt()};
    int result = 0;
    for (int n : comenzi) {
        QTemporaryDir root;
        const QString export_ = root.path() + QStringLiteral("/export/");
        QDir().mkpath(export_);
        QFile(export_ + QStringLiteral("ExportVitralo.sgn")).open(QIODevice::WriteOnly);
        ScriePereche(export_, panouri, n);
        std::printf("{\"step\":\"files\",\"orders\":%d,\"panes\":%d,\"panes_file_mb\":%.1f}\n", n, panouri,
            QFileInfo(export_ + QStringLiteral("DimGeamOpti.cds")).size() / 1048576.0);
        std::fflush(stdout);
        result |= Ruleaza({QStringLiteral("--citeste"), root.path()});
        result |= Ruleaza({QStringLiteral("--importa"), root.path()});
    }
    return result;
}

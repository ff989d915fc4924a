// Times the cutting-table programs of a big optimisation: one glass type cut
// from 3,000 sheets of sixteen panes each, written in every format the export
// knows into "ComandaUtilaje" of a temporary data root. Prints one JSON line
// per format with the wall time, the bytes written and the peak resident
// memory so far.
//
//   bench_cuttingtable [sheets]
#include "bench/common/PeakMemory.h"
#include "bench/common/QuietPrompt.h"
#include "bench/common/StoredPlan.h"
#include "optimisation/export/ComandaNumerica.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "optimisation/stream/OptimizareStream.h"
#include "platform/process/ProcessStart.h"
#include "platform/ui/UserPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace vitralo;
using vitralo::bench::PeakRssMb;
using vitralo::bench::TPromptTacut;

namespace {

qint64 BytesBelow(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    vitralo::PrepareProcess(argv); // as the programs run
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    const int sheets = app.arguments().size() > 1 ? app.arguments()[1].toInt() : 3000;
    TPromptTacut prompt;
    SetUserPrompt(&prompt);

    TGeamOpti geam;
    if (!ReadOptimizare(bench::StoredPlan(1, QStringLiteral("F4CLAR"), sheets), geam))
        return 2;
    std::printf("{\"step\":\"plan\",\"sheets\":%d,\"rss_mb\":%.0f}\n", static_cast<int>(geam.Opti.size()), PeakRssMb());
    std::fflush(stdout);

    int result = 0;
    for (const QString& format : FormateDebitareCNC()) {
        const QString folder = home.path() + QStringLiteral("/Korvant/Vitralo5/ComandaUtilaje");
        QDir(folder).removeRecursively();
        QString fisiere;
        QElapsedTimer clock;
        clock.start();
        try {
            GenereazaComandaUtilaj(geam, format, {20, 5}, fisiere);
        } catch (const std::exception& error) {
            std::printf("{\"format\":\"%s\",\"error\":\"%s\"}\n", qPrintable(format), error.what());
            result = 1;
            continue;
        }
        std::printf("{\"format\":\"%s\",\"ms\":%lld,\"output_kb\":%lld,\"rss_mb\":%.0f}\n", qPrintable(format),
            clock.elapsed(), BytesBelow(folder) >> 10, PeakRssMb());
        std::fflush(stdout);
    }
    SetUserPrompt(nullptr);
    return result;
}

// Times the backup of a grown shop's data root and its restore: many small
// files in the data folders and one big database file, whose consistent copy
// goes into the archive after the folders. Reports the wall time, the peak resident memory
// and the longest stretch without a progress report, the time a user looks at
// a bar that does not move (the window is repainted only by those reports).
//
//   bench_archive [MB of the big file] [small files] [KB per small file]
//   default: 1,500 MB, 2,000 files of 256 KB (2 GB in all)
#include "bench/common/PeakMemory.h"
#include "datamodel/archive/DataArchive.h"
#include "platform/process/ProcessStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace vitralo;
using vitralo::bench::PeakRssMb;

namespace {

// Content that compresses about as a database does: runs of repeated records
// with a varying part.
QByteArray Block(std::mt19937& random, int size)
{
    QByteArray block;
    block.reserve(size);
    while (block.size() < size)
        block += QByteArrayLiteral("Comanda ") + QByteArray::number(random() % 100000) + ";4F;" +
            QByteArray::number(random() % 3000) + ";" + QByteArray::number(random() % 3000) + "\n";
    block.truncate(size);
    return block;
}

void WriteFile(const QString& name, qint64 bytes, std::mt19937& random)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(2);
    const QByteArray block = Block(random, 1 << 20);
    for (qint64 written = 0; written < bytes;) {
        const qint64 part = std::min<qint64>(bytes - written, block.size() - 1024);
        file.write(block.constData() + random() % 1024, part);
        written += part;
    }
}

} // namespace

int main(int argc, char** argv)
{
    vitralo::PrepareProcess(argv); // as the programs run
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 bigMb = args.size() > 1 ? args[1].toLongLong() : 1500;
    const int files = args.size() > 2 ? args[2].toInt() : 2000;
    const qint64 fileKb = args.size() > 3 ? args[3].toLongLong() : 256;

    QTemporaryDir temp;
    const QString root = temp.path() + QStringLiteral("/root/");
    std::mt19937 random(7);
    for (int i = 0; i < files; ++i)
        WriteFile(root + QStringLiteral("Date/Rapoarte/r%1.bin").arg(i), fileKb << 10, random);
    WriteFile(root + QStringLiteral("Date/baza.db"), 1 << 20, random); // the live file stays out
    WriteFile(temp.path() + QStringLiteral("/snapshot.db"), bigMb << 20, random);
    std::printf("{\"step\":\"date\",\"files\":%d,\"MB\":%lld,\"rss_mb\":%.0f}\n", files + 1,
        (qint64(files) * fileKb >> 10) + bigMb, PeakRssMb());
    std::fflush(stdout);

    // One stopwatch over the steps a user waits through; each progress report
    // ends a wait.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int reports = 0;
    const auto start = [&] {
        clock.start();
        last = 0;
        longest = 0;
        reports = 0;
    };
    const auto progres = [&](int) {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
        ++reports;
    };
    const auto report = [&](const char* step) {
        const qint64 total = clock.elapsed();
        longest = std::max(longest, total - last);
        std::printf("{\"step\":\"%s\",\"ms\":%lld,\"progress_reports\":%d,\"longest_wait_ms\":%lld,"
                    "\"rss_mb\":%.0f}\n",
            step, total, reports, longest, PeakRssMb());
        std::fflush(stdout);
    };

    const QString arhiva = temp.path() + QStringLiteral("/backup.VL5");
    start();
    CreeazaArhivaDate(
        arhiva, {root, root + QStringLiteral("Date/baza.db"), temp.path() + QStringLiteral("/snapshot.db")}, progres);
    report("arhivare");
    std::printf("{\"archive_MB\":%lld}\n", QFileInfo(arhiva).size() >> 20);

    // Restored as a server shop restores (no database file to open after).
    start();
    const QString motiv = VerificaArhivaDate(arhiva, {}, TDiscArhiva(), progres);
    report("verificare");
    if (!motiv.isEmpty())
        return 3;
    start();
    RestaureazaArhivaDate(arhiva, root, {}, progres);
    report("dezarhivare");
    return 0;
}

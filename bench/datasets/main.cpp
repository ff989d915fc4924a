// Times the in-memory table on a 100,000-row, 20-field table: appending the
// rows, save, load of the binary and of the XML form, sort by two fields,
// filter by an expression, 10,000 key searches. Prints one JSON line per step.
//
//   bench_datasets [--rows N] [--instructions]
//
// --instructions also runs the program under callgrind on a 20,000-row table
// and prints the instructions per value of appending, saving and loading (both
// forms): a figure that stays the same on a busy machine, where times do not.
//
// Its heap is the programs' own: huge pages where the system allows them. Run
// with GLIBC_TUNABLES=glibc.malloc.hugetlb=0 for the times on 4 KiB pages.
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/process/ProcessStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

using namespace vitralo;

namespace {

constexpr int fieldCount = 20;
constexpr int searches = 10000;
constexpr int instructionRows = 20000;

using TRows = std::vector<std::vector<QVariant>>;

// Processor time of the process: on a busy machine it stays near what an idle
// one takes, where the wall clock does not.
qint64 CpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Pages the process touched for the first time: on a virtual machine each
// such fault can cost more than the work done on the page.
qint64 PageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Wall and processor time of a step, and its page faults.
class TStepTimer {
public:
    TStepTimer() { Restart(); }
    void Restart()
    {
        FWall.start();
        FCpu = CpuNs();
        FFaults = PageFaults();
    }
    qint64 WallNs() const { return FWall.nsecsElapsed(); }
    qint64 CpuElapsedNs() const { return CpuNs() - FCpu; }
    qint64 Faults() const { return PageFaults() - FFaults; }

private:
    QElapsedTimer FWall;
    qint64 FCpu = 0;
    qint64 FFaults = 0;
};

void Report(const char* step, const TStepTimer& timer, const QString& extra = {})
{
    std::printf("{\"step\":\"%s\",\"ms\":%.1f,\"cpu_ms\":%.1f,\"page_faults\":%lld%s}\n", step,
        timer.WallNs() / 1e6, timer.CpuElapsedNs() / 1e6, static_cast<long long>(timer.Faults()), qPrintable(extra));
    std::fflush(stdout);
}

void DefineFields(TMemDataSet& table)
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
}

// The values of every row, made before the clock starts: the appending is
// timed, not the making of texts and dates.
TRows MakeRows(int rowCount)
{
    TRows rows(static_cast<size_t>(rowCount));
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int r = 0; r < rowCount; ++r) {
        std::vector<QVariant>& values = rows[static_cast<size_t>(r)];
        values.resize(fieldCount);
        for (int i = 0; i < 6; ++i)
            values[i] = QStringLiteral("Text %1-%2").arg(i).arg((r * 7919 + i) % 100000);
        for (int i = 0; i < 6; ++i)
            values[6 + i] = (r * (i + 3)) % 1000;
        for (int i = 0; i < 4; ++i)
            values[12 + i] = r * 0.25 + i;
        values[16] = start.addSecs(r * 60LL);
        values[17] = r % 2 == 0;
        if (r % 3 == 0)
            values[18] = QStringLiteral("Note for row %1").arg(r);
        values[19] = QStringLiteral("C%1").arg(r);
    }
    return rows;
}

[[gnu::noinline]] void AppendRows(TMemDataSet& table, const TRows& rows)
{
    for (const std::vector<QVariant>& values : rows) {
        table.Append();
        for (int i = 0; i < fieldCount; ++i)
            if (values[static_cast<size_t>(i)].isValid())
                table.Fields(i).SetValue(values[static_cast<size_t>(i)]);
        table.Post();
    }
}

[[gnu::noinline]] void SaveTable(TMemDataSet& table, const QString& path) { table.SaveToFile(path); }

[[gnu::noinline]] void LoadTable(TMemDataSet& table, const QString& path) { table.LoadFromFile(path); }

// Not folded into LoadTable, whose twin it is: callgrind counts it by name.
[[gnu::noipa]] void LoadXmlTable(TMemDataSet& table, const QString& path) { table.LoadFromFile(path); }

// The XML form of the table, as the original platform's programs write it.
void WriteXml(TMemDataSet& table, const QString& path)
{
    static const QHash<TFieldType, QString> types = {{ftWideString, "string.uni"}, {ftInteger, "i4"}, {ftFloat, "r8"},
        {ftDateTime, "datetime"}, {ftBoolean, "boolean"}, {ftWideMemo, "bin.hex"}, {ftString, "string"}};
    auto escaped = [](const QString& text) {
        return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
    };
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    for (int f = 0; f < table.FieldCount(); ++f) {
        const TField& field = table.Fields(f);
        xml +=
            QStringLiteral("<FIELD attrname=\"%1\" fieldtype=\"%2\"").arg(field.FieldName(), types[field.DataType()]);
        if (field.DataType() == ftWideString)
            xml += QStringLiteral(" WIDTH=\"%1\"").arg(field.Size() * 2);
        else if (field.DataType() == ftString)
            xml += QStringLiteral(" WIDTH=\"%1\"").arg(field.Size());
        else if (field.DataType() == ftWideMemo)
            xml += QStringLiteral(" SUBTYPE=\"WideText\"");
        xml += QStringLiteral("/>");
    }
    xml += QStringLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (table.First(); !table.Eof(); table.Next()) {
        xml += QStringLiteral("<ROW");
        for (int f = 0; f < table.FieldCount(); ++f) {
            const TField& field = table.Fields(f);
            if (field.IsNull())
                continue;
            QString text;
            switch (field.DataType()) {
            case ftDateTime:
                text = field.AsQDateTime().toString(QStringLiteral("yyyyMMddTHH:mm:sszzz"));
                break;
            case ftBoolean:
                text = field.AsBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                break;
            case ftFloat:
                text = QString::number(field.AsFloat(), 'g', 17);
                break;
            default:
                text = escaped(field.AsString());
                break;
            }
            xml += QStringLiteral(" %1=\"%2\"").arg(field.FieldName(), text);
        }
        xml += QStringLiteral("/>");
    }
    xml += QStringLiteral("</ROWDATA></DATAPACKET>");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// Runs this program under callgrind, collecting only inside the counted steps,
// and prints their instructions per value.
void ReportInstructions(const QString& program, const QString& folder)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        std::printf("{\"step\":\"instructions\",\"error\":\"valgrind not found\"}\n");
        return;
    }
    const char* const steps[] = {"append", "save", "load", "load xml"};
    const char* const functions[] = {"*AppendRows*", "*SaveTable*", "*LoadTable*", "*LoadXmlTable*"};
    const qint64 values = qint64(instructionRows) * fieldCount;
    for (int i = 0; i < 4; ++i) {
        const QString out = QDir(folder).filePath(QStringLiteral("callgrind.%1").arg(steps[i]));
        QStringList arguments {QStringLiteral("--tool=callgrind"), QStringLiteral("-q"),
            QStringLiteral("--callgrind-out-file=") + out, QStringLiteral("--toggle-collect=") + functions[i], program,
            QStringLiteral("--rows"), QString::number(instructionRows), QStringLiteral("--quiet-steps")};
        if (i == 3)
            arguments << QStringLiteral("--xml");
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(valgrind, arguments);
        run.waitForFinished(-1);
        QFile profile(out);
        qint64 instructions = -1;
        if (run.exitCode() == 0 && profile.open(QIODevice::ReadOnly)) {
            const QRegularExpression total(
                QStringLiteral("^(?:summary|totals): (\\d+)"), QRegularExpression::MultilineOption);
            const QRegularExpressionMatch match = total.match(QString::fromLatin1(profile.readAll()));
            if (match.hasMatch())
                instructions = match.captured(1).toLongLong();
        }
        std::printf("{\"step\":\"%s\",\"instructions_per_value\":%.1f,\"rows\":%d}\n", steps[i],
            instructions < 0 ? -1.0 : double(instructions) / double(values), instructionRows);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string tunables = vitralo::PrepareProcess(argv); // as the programs run
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int rowCount = 100000;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--rows")); at >= 0 && at + 1 < arguments.size())
        rowCount = arguments[at + 1].toInt();
    // Under callgrind only the counted steps run, without a report; the XML
    // form is written and loaded only when its load is the one counted.
    const bool quiet = arguments.contains(QStringLiteral("--quiet-steps"));

    if (!quiet)
        std::printf("{\"step\":\"heap\",\"allocator_tunables\":\"%s\"}\n", tunables.c_str());

    QTemporaryDir dir;
    const QString path = dir.filePath("bench.cds");
    const QString xmlPath = dir.filePath("bench.xml");
    const TRows rows = MakeRows(rowCount);
    TMemDataSet table;
    DefineFields(table);
    table.CreateDataSet();
    table.SetLogChanges(false);
    TStepTimer timer;
    AppendRows(table, rows);
    if (!quiet)
        Report("append rows", timer, QStringLiteral(",\"rows\":%1").arg(rowCount));

    timer.Restart();
    SaveTable(table, path);
    if (!quiet)
        Report("save", timer, QStringLiteral(",\"bytes\":%1").arg(QFileInfo(path).size()));

    TMemDataSet loaded;
    timer.Restart();
    LoadTable(loaded, path);
    if (!quiet)
        Report("load", timer, QStringLiteral(",\"rows\":%1").arg(loaded.RecordCount()));
    else if (!arguments.contains(QStringLiteral("--xml")))
        return 0;

    WriteXml(table, xmlPath);
    TMemDataSet fromXml;
    timer.Restart();
    LoadXmlTable(fromXml, xmlPath);
    if (quiet)
        return 0;
    Report("load xml", timer,
        QStringLiteral(",\"rows\":%1,\"bytes\":%2").arg(fromXml.RecordCount()).arg(QFileInfo(xmlPath).size()));

    timer.Restart();
    loaded.SetIndexFieldNames("Int1;Text2");
    Report("sort by two fields", timer);

    timer.Restart();
    loaded.SetFilter("(Int0 >= 100 AND Int0 < 300) OR LOWER(Text3) LIKE '%-99%'");
    loaded.SetFiltered(true);
    Report("filter", timer, QStringLiteral(",\"rows\":%1").arg(loaded.RecordCount()));
    loaded.SetFiltered(false);

    // As the order list filters when orders are ticked one by one.
    QStringList keys;
    for (int i = 0; i < 500; ++i)
        keys << QString::number(i * 2);
    timer.Restart();
    loaded.SetFilter(QStringLiteral("Int0 IN (%1)").arg(keys.join(QStringLiteral(", "))));
    loaded.SetFiltered(true);
    Report("filter by a list of 500 keys", timer, QStringLiteral(",\"rows\":%1").arg(loaded.RecordCount()));
    loaded.SetFiltered(false);

    int found = 0;
    timer.Restart();
    for (int i = 0; i < searches; ++i) {
        const int r = (i * 10 + (i % 2)) % rowCount; // half of them exist, half do not
        const QString text = QStringLiteral("Text 2-%1").arg((r * 7919 + 2) % 100000 + (i % 2) * 100000);
        found += loaded.FindKey({(r * 4) % 1000, text}) ? 1 : 0;
    }
    Report("10000 key searches", timer, QStringLiteral(",\"found\":%1").arg(found));

    timer.Restart();
    for (int i = 0; i < 100; ++i)
        loaded.Locate("Code", QStringLiteral("C%1").arg(i * 997));
    Report("100 Locate by a non-index field", timer);

    if (arguments.contains(QStringLiteral("--instructions")))
        ReportInstructions(application.applicationFilePath(), dir.path());
    return 0;
}

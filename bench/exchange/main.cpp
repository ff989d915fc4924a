// Times the spreadsheet exchange of a big list: 100,000 records of 20 fields
// (texts, whole numbers, numbers with decimals, dates) written to a workbook,
// then imported, every row appended, into an empty dataset of the same fields.
// Prints one JSON line per step with the wall time and the peak resident
// memory so far.
//
//   bench_exchange [records]
//   bench_exchange --cds FILE [records]: only writes the records as the
//   client-dataset file that the dBase export hands to the converter
#include "bench/common/PeakMemory.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/process/ProcessStart.h"
#include "shared/exchange/ExchangeChoosers.h"
#include "shared/exchange/ImportExcel.h"
#include "shared/exchange/XlsxExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace vitralo;
using vitralo::bench::PeakRssMb;

namespace {

constexpr int Fields = 20;

// Ticks every column the import offers.
class TToateColoanele : public IExchangeChoosers {
public:
    bool ChooseExportColumns(TExportColumnsChoice&) override { return false; }
    bool ChooseImportColumns(TImportColumnsChoice& choice) override
    {
        for (TChooserItem& item : choice.Items)
            item.Checked = true;
        return true;
    }
};

void Define(TMemDataSet& data)
{
    for (int f = 0; f < Fields; ++f) {
        const QString name = QStringLiteral("C%1").arg(f);
        switch (f % 4) {
        case 0: data.FieldDefs().Add(name, ftWideString, 40); break;
        case 1: data.FieldDefs().Add(name, ftInteger); break;
        case 2: data.FieldDefs().Add(name, ftFloat); break;
        default: data.FieldDefs().Add(name, ftDateTime); break;
        }
    }
    data.CreateDataSet();
}

void Report(const char* step, int records, qint64 ms)
{
    std::printf("{\"step\":\"%s\",\"records\":%d,\"ms\":%lld,\"rss_mb\":%.0f}\n", step, records, ms, PeakRssMb());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    vitralo::PrepareProcess(argv); // as the programs run
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString cds;
    if (args.size() >= 2 && args[0] == QLatin1String("--cds")) {
        cds = args[1];
        args = args.mid(2);
    }
    const int records = !args.isEmpty() ? args[0].toInt() : 100000;

    TMemDataSet source;
    Define(source);
    QStringList names;
    for (int f = 0; f < Fields; ++f)
        names << QStringLiteral("C%1").arg(f);
    for (int r = 0; r < records; ++r) {
        source.Append();
        for (int f = 0; f < Fields; ++f) {
            TField& field = source.Fields(f);
            switch (f % 4) {
            case 0: field.SetValue(QStringLiteral("Articol %1 / %2").arg(r).arg(f)); break;
            case 1: field.SetValue(r * Fields + f); break;
            case 2: field.SetValue(r * 0.25 + f); break;
            default: field.SetAsDateTime(45000 + r % 1000); break;
            }
        }
        source.Post();
    }
    Report("date", records, 0);
    if (!cds.isEmpty()) {
        source.SaveToFile(cds);
        return 0;
    }

    QTemporaryDir temp;
    const QString file = temp.filePath(QStringLiteral("lista.xlsx"));
    QElapsedTimer clock;
    clock.start();
    WriteDataSetToExcel(source, file, names);
    Report("export_xlsx", records, clock.elapsed());
    std::printf("{\"xlsx_MB\":%.1f}\n", QFileInfo(file).size() / 1048576.0);

    TToateColoanele choosers;
    SetExchangeChoosers(&choosers);
    TMemDataSet target;
    Define(target);
    TImportRequest request;
    request.AppendOnly = true;
    clock.restart();
    const int imported = ImportExcelIntoDataSet(target, file, request);
    Report("import_xlsx", imported, clock.elapsed());
    SetExchangeChoosers(nullptr);
    return imported == records ? 0 : 1;
}

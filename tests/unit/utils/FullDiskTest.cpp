// A disk that fills up while a file of data is written: the writer fails
// with the file's name, and the old file stays whole in its place.
#include "platform/dataset/MemDataSet.h"
#include "platform/ini/MemIniFile.h"
#include "platform/report/ReportExport.h"
#include "shared/archive/ZipFile.h"
#include "shared/data/KVClientDataSet.h"
#include "shared/exchange/XlsxExport.h"
#include "shared/utils/FileUtils.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace vitralo::testing {
namespace {

void FillRows(TMemDataSet& table)
{
    table.FieldDefs().Add("A", ftWideString, 100);
    table.CreateDataSet();
    for (int i = 0; i < 300; ++i) {
        table.Append();
        table.FieldByName("A").SetAsString(QString(50, u'x'));
        table.Post();
    }
}

} // namespace

TEST(FullDisk, EveryWriterOfDataLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QByteArray old = "old file";
    TMemDataSet table;
    FillRows(table);
    TKVClientDataSet kvTable;
    FillRows(kvTable);
    TPreparedReport report;
    report.pages.resize(3);
    QByteArray noise(20000, '\0');
    QRandomGenerator random(5);
    for (char& byte : noise)
        byte = static_cast<char>(random.bounded(256));
    const QString source = dir.filePath("source.bin");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(10000, 'c'));
    }

    // Each writer writes well past the limit; most put their last bytes in
    // a buffer that only the commit writes out.
    const std::pair<const char*, std::function<void(const QString&)>> writers[] = {
        {"ini",
            [](const QString& file) {
                TMemIniFile ini(file);
                ini.WriteString("S", "K", QString(5000, u'v'));
                ini.UpdateFile();
            }},
        {"text", [](const QString& file) { WriteTextFileRetry(QString(5000, u't'), file, false, 0); }},
        {"copy",
            [&](const QString& file) {
                if (!CopyFileSafe(source, file))
                    throw std::runtime_error("not copied");
            }},
        {"dataset", [&](const QString& file) { table.SaveToFile(file); }},
        {"kv dataset", [&](const QString& file) { kvTable.SaveToFileByStream(file); }},
        {"pdf", [&](const QString& file) { ExportReportPdf(report, file, {}); }},
        {"zip",
            [&](const QString& file) {
                TZipFile zip;
                zip.Open(file, TZipMode::zmWrite);
                zip.AddBytes(noise, "a", 0);
                zip.Close();
            }},
        {"xlsx", [&](const QString& file) { WriteDataSetToExcel(table, file, {"A"}); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(QString::fromLatin1(name) + ".out");
        {
            QFile stale(file);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.write(old);
        }
        {
            const TFileSizeLimit limit(2048);
            EXPECT_ANY_THROW(write(file));
        }
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), old);
    }
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.removeAll("source.bin");
    EXPECT_EQ(left.size(), static_cast<qsizetype>(std::size(writers)))
        << "no temporary left: " << left.join(' ').toStdString();
}

} // namespace vitralo::testing

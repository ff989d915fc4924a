#include "DbfReadBack.h"

#include "converter/DbfTable.h"
#include "converter/Lentrix.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/errors/Exception.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace vitralo;
using vitralo::testing::ReadDbfIndependently;

namespace {

// Every field type of the dataset framework, two records: one full, one of Nulls.
void WriteAllTypes(const QString& path, const QString& longMemo)
{
    TMemDataSet table;
    auto& defs = table.FieldDefs();
    defs.Add("Cod", ftString, 8);
    defs.Add("Denumire", ftWideString, 20);
    defs.Add("Mic", ftSmallint);
    defs.Add("Numar", ftInteger);
    defs.Add("Cuvant", ftWord);
    defs.Add("Mare", ftLargeint);
    defs.Add("Auto", ftAutoInc);
    defs.Add("Activ", ftBoolean);
    defs.Add("Pret", ftFloat);
    defs.Add("Valoare", ftCurrency);
    defs.Add("Bcd", ftBCD);
    defs.Add("Zi", ftDate);
    defs.Add("Ora", ftTime);
    defs.Add("Moment", ftDateTime);
    defs.Add("Stampila", ftTimeStamp);
    defs.Add("Nota", ftMemo);
    defs.Add("NotaLunga", ftWideMemo);
    defs.Add("Date", ftBlob);
    table.CreateDataSet();
    table.Append();
    table.FieldByName("Cod").SetValue("AB-1");
    table.FieldByName("Denumire").SetValue(QString::fromUtf8("Geam ţări ăî"));
    table.FieldByName("Mic").SetValue(-12);
    table.FieldByName("Numar").SetValue(123456);
    table.FieldByName("Cuvant").SetValue(65535);
    table.FieldByName("Mare").SetValue(qlonglong(9007199254740993LL));
    table.FieldByName("Auto").SetValue(7);
    table.FieldByName("Activ").SetValue(true);
    table.FieldByName("Pret").SetValue(12.5);
    table.FieldByName("Valoare").SetValue(1234.5678);
    table.FieldByName("Bcd").SetValue(-0.25);
    table.FieldByName("Zi").SetValue(QDate(2024, 2, 29));
    table.FieldByName("Ora").SetValue(QTime(13, 45, 10));
    table.FieldByName("Moment").SetValue(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    table.FieldByName("Stampila").SetValue(QDateTime(QDate(1999, 1, 2), QTime(1, 2, 3)));
    table.FieldByName("Nota").SetValue("scurt");
    table.FieldByName("NotaLunga").SetValue(longMemo);
    table.FieldByName("Date").SetValue(QByteArray("\x01\x02 bin", 6));
    table.Post();
    table.Append();
    table.FieldByName("Auto").SetValue(8);
    table.Post();
    table.SaveToFile(path);
}

void WriteCodes(const QString& path, const QStringList& names, const QList<QStringList>& rows)
{
    TMemDataSet table;
    for (const QString& name : names)
        table.FieldDefs().Add(name, ftWideString, 20);
    table.CreateDataSet();
    for (const QStringList& row : rows) {
        table.Append();
        for (int i = 0; i < row.size(); ++i)
            table.Fields(i).SetValue(row[i]);
        table.Post();
    }
    table.SaveToFile(path);
}

struct TRun {
    int exitCode;
    QString console;
};

TRun RunConverter(const QStringList& arguments)
{
    QString console;
    QTextStream stream(&console);
    const int code = RunLentrix(arguments, stream);
    stream.flush();
    return {code, console};
}

QString DbfOf(const QString& cdsPath)
{
    const QFileInfo info(cdsPath);
    return info.path() + "/" + info.completeBaseName() + ".dbf";
}

QStringList FieldNamesOf(const QJsonArray& fields)
{
    QStringList names;
    for (const auto& field : fields)
        names << field.toObject().value("name").toString();
    return names;
}

} // namespace

TEST(Lentrix, EveryFieldTypeIsWrittenAndReadBackByAnIndependentReader)
{
    QTemporaryDir dir;
    const QString cds = dir.filePath("tabel.cds");
    const QString longMemo = QString::fromUtf8("Ş").repeated(300) + "|sfarsit";
    WriteAllTypes(cds, longMemo);

    const TRun run = RunConverter({cds});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_FALSE(QFile::exists(cds)) << "the input is deleted on success";
    ASSERT_TRUE(QFile::exists(dir.filePath("tabel.dbt")));

    const auto table = ReadDbfIndependently(DbfOf(cds));
    EXPECT_EQ(table.encoding, "cp1250");
    struct Expected {
        const char* name;
        const char* type;
        int length;
        int decimals;
    };
    const Expected expected[] = {
        {"Cod", "C", 8, 0},
        {"Denumire", "C", 20, 0},
        {"Mic", "N", 6, 0},
        {"Numar", "N", 11, 0},
        {"Cuvant", "N", 5, 0},
        {"Mare", "N", 19, 0},
        {"Auto", "N", 11, 0},
        {"Activ", "L", 1, 0},
        {"Pret", "N", 19, 6},
        {"Valoare", "N", 19, 4},
        {"Bcd", "N", 19, 6},
        {"Zi", "D", 8, 0},
        {"Ora", "C", 8, 0},
        {"Moment", "D", 8, 0},
        {"Stampila", "D", 8, 0},
        {"Nota", "M", 10, 0},
        {"NotaLunga", "M", 10, 0},
        {"Date", "M", 10, 0},
    };
    ASSERT_EQ(table.fields.size(), int(std::size(expected)));
    for (int i = 0; i < table.fields.size(); ++i) {
        const QJsonObject field = table.fields[i].toObject();
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(field.value("name").toString(), expected[i].name);
        EXPECT_EQ(field.value("type").toString(), expected[i].type);
        EXPECT_EQ(field.value("length").toInt(), expected[i].length);
        EXPECT_EQ(field.value("decimals").toInt(), expected[i].decimals);
    }

    ASSERT_EQ(table.records.size(), 2);
    const QJsonObject full = table.records[0].toObject();
    EXPECT_EQ(full.value("Cod").toString(), "AB-1");
    EXPECT_EQ(full.value("Denumire").toString(), QString::fromUtf8("Geam ţări ăî"));
    EXPECT_EQ(full.value("Mic").toInt(), -12);
    EXPECT_EQ(full.value("Numar").toInt(), 123456);
    EXPECT_EQ(full.value("Cuvant").toInt(), 65535);
    EXPECT_EQ(full.value("Mare").toInteger(), 9007199254740993LL);
    EXPECT_EQ(full.value("Auto").toInt(), 7);
    EXPECT_EQ(full.value("Activ").toBool(), true);
    EXPECT_DOUBLE_EQ(full.value("Pret").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(full.value("Valoare").toDouble(), 1234.5678) << "currency keeps a number type";
    EXPECT_DOUBLE_EQ(full.value("Bcd").toDouble(), -0.25);
    EXPECT_EQ(full.value("Zi").toString(), "2024-02-29");
    EXPECT_EQ(full.value("Ora").toString(), "13:45:10");
    EXPECT_EQ(full.value("Moment").toString(), "2023-12-31") << "a date-time loses its time of day";
    EXPECT_EQ(full.value("Stampila").toString(), "1999-01-02");
    EXPECT_EQ(full.value("Nota").toString(), "scurt");
    EXPECT_EQ(full.value("NotaLunga").toString(), longMemo) << "memos longer than 254 characters";
    EXPECT_EQ(full.value("Date").toString(), QString::fromLatin1("\x01\x02 bin"));

    const QJsonObject empty = table.records[1].toObject();
    for (const char* name : {"Cod", "Mic", "Pret", "Zi", "Moment", "Activ", "Nota", "Date"})
        EXPECT_TRUE(empty.value(name).isNull() || empty.value(name).toString().isEmpty()) << name;
    EXPECT_EQ(empty.value("Auto").toInt(), 8);
}

TEST(Lentrix, HeaderRecordsAndMemoFileAreTheDbaseThreeBytes)
{
    TDbfTable table({{"COD", 'C', 4, 0}, {"NR", 'N', 5, 1}, {"ZI", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"NOTA", 'M', 10, 0}},
        QDate(2026, 12, 12));
    table.AppendRecord({QString::fromUtf8("ăb"), 2.75, QDate(2026, 1, 5), true, QString("x").repeated(600)});
    table.AppendRecord({QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    table.AppendRecord({"c", -3, QVariant(), false, "m"});

    QByteArray header(32, '\0');
    header[0] = char(0x83);
    header[1] = char(126);
    header[2] = 12;
    header[3] = 12;
    header[4] = 3;
    header[8] = char(32 + 5 * 32 + 1);
    header[10] = char(1 + 4 + 5 + 8 + 1 + 10);
    header[29] = char(0xC8);
    auto column = [](const char* name, char type, int length, int decimals) {
        QByteArray bytes(32, '\0');
        bytes.replace(0, int(qstrlen(name)), name);
        bytes[11] = type;
        bytes[16] = char(length);
        bytes[17] = char(decimals);
        return bytes;
    };
    const QByteArray expected = header + column("COD", 'C', 4, 0) + column("NR", 'N', 5, 1) + column("ZI", 'D', 8, 0) +
        column("OK", 'L', 1, 0) + column("NOTA", 'M', 10, 0) + QByteArray("\r") +
        QByteArray(" \xE3"
                   "b    2.820260105T         1") +
        QByteArray("                  ?          ") + QByteArray(" c    -3.0        F         3") + QByteArray("\x1A");
    EXPECT_EQ(table.DbfBytes().toHex().toStdString(), expected.toHex().toStdString());

    const QByteArray memo = table.DbtBytes();
    ASSERT_EQ(memo.size(), 512 * 4);
    EXPECT_EQ(memo.left(4), QByteArray("\x04\x00\x00\x00", 4)) << "next free block";
    EXPECT_EQ(memo.mid(512, 600), QByteArray(600, 'x'));
    EXPECT_EQ(memo.mid(1112, 2), QByteArray("\x1A\x1A"));
    EXPECT_EQ(memo.mid(1536, 3), QByteArray("m\x1A\x1A"));
}

TEST(Lentrix, ValuesThatCannotBeStoredAreRefusedNotCut)
{
    struct Case {
        TDbfColumn column;
        QVariant value;
    };
    const Case cases[] = {
        {{"N", 'N', 4, 0}, 12345},
        {{"N", 'N', 6, 2}, 1234.5},
        {{"C", 'C', 3, 0}, QString("abcd")},
        {{"M", 'M', 10, 0},
            QByteArray("a\x1A"
                       "b")},
        {{"N", 'N', 8, 2}, QString("abc")},
    };
    for (const Case& c : cases) {
        TDbfTable table({c.column});
        EXPECT_THROW(table.AppendRecord({c.value}), Exception) << c.value.toString().toStdString();
    }
    EXPECT_THROW(TDbfTable({{"A", 'C', 3, 0}, {"a", 'N', 3, 0}}), Exception) << "duplicate names";
    EXPECT_THROW(TDbfTable({{"A B", 'C', 3, 0}}), Exception) << "blank in a name";
    EXPECT_THROW(TDbfTable({{"A", 'C', 255, 0}}), Exception);
}

TEST(Lentrix, FieldListChoosesAndOrdersTheColumns)
{
    struct Case {
        QString list;
        QStringList columns;
    };
    const Case cases[] = {
        {"Denumire,Cod", {"Denumire", "Cod"}},
        {",Cod", {"Cod"}},
        {"Cod,,Denumire,", {"Cod", "Denumire"}},
        {"", {"Cod", "Denumire", "Pret"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        QTemporaryDir dir;
        const QString cds = dir.filePath("a.cds");
        WriteCodes(cds, {"Cod", "Denumire", "Pret"}, {{"1", "Unu", "3"}});
        const TRun run = RunConverter({cds, c.list});
        EXPECT_EQ(run.console, "");
        const auto table = ReadDbfIndependently(DbfOf(cds));
        EXPECT_EQ(FieldNamesOf(table.fields), c.columns);
        ASSERT_EQ(table.records.size(), 1);
        EXPECT_EQ(table.records[0].toObject().value("Cod").toString(), c.columns.contains("Cod") ? "1" : "");
    }
    EXPECT_EQ(LentrixFieldList("a,,b,"), (QStringList {"a", "", "b"}));
    EXPECT_EQ(LentrixFieldList(" a, b"), (QStringList {" a", " b"}));
}

TEST(Lentrix, LongNamesAreCutToTenCharactersAndMadeValid)
{
    QTemporaryDir dir;
    const QString cds = dir.filePath("a.cds");
    WriteCodes(cds, {"DenumireLunga", "Cod Mag,x"}, {{"valoare", "c1"}});
    const TRun run = RunConverter({cds});
    EXPECT_EQ(run.console, "");
    const auto table = ReadDbfIndependently(DbfOf(cds));
    EXPECT_EQ(FieldNamesOf(table.fields), (QStringList {"DenumireLu", "Cod_Mag_x"}));
    EXPECT_EQ(table.records[0].toObject().value("DenumireLu").toString(), "valoare");
    EXPECT_EQ(table.records[0].toObject().value("Cod_Mag_x").toString(), "c1");
}

TEST(Lentrix, AnExistingTableIsReplaced)
{
    QTemporaryDir dir;
    const QString cds = dir.filePath("a.cds");
    QFile old(dir.filePath("a.dbf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'z'));
    old.close();
    QFile oldMemo(dir.filePath("a.dbt"));
    ASSERT_TRUE(oldMemo.open(QIODevice::WriteOnly));
    oldMemo.close();
    WriteCodes(cds, {"Cod"}, {{"nou"}});
    EXPECT_EQ(RunConverter({cds}).console, "");
    const auto table = ReadDbfIndependently(DbfOf(cds));
    ASSERT_EQ(table.records.size(), 1);
    EXPECT_EQ(table.records[0].toObject().value("Cod").toString(), "nou");
    EXPECT_FALSE(QFile::exists(dir.filePath("a.dbt"))) << "a table without memos leaves no stale memo file";
}

TEST(Lentrix, FailuresPrintOneLineKeepTheInputAndExitWithZero)
{
    QTemporaryDir dir;
    const QString cds = dir.filePath("a.cds");
    WriteCodes(cds, {"Cod", "Denumire", "Denumire_1", "Denumire_2"}, {{"1", "Unu", "x", "y"}});

    struct Case {
        QStringList arguments;
        QString line;
    };
    const Case cases[] = {
        {{cds, "Cod, Denumire"}, "EDatabaseError: Field ' Denumire' not found\n"},
        {{cds, "Denumire_1,Denumire_2x"}, "EDatabaseError: Field 'Denumire_2x' not found\n"},
        {{cds, "Cod,cod"}, "Exception: Duplicate dBase field name 'cod'\n"},
        {{dir.filePath("lipsa.cds")}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        const TRun run = RunConverter(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.console.count('\n'), 1) << run.console.toStdString();
        if (!c.line.isEmpty())
            EXPECT_EQ(run.console, c.line);
        else
            EXPECT_TRUE(run.console.startsWith("EDatabaseError: ")) << run.console.toStdString();
        EXPECT_TRUE(QFile::exists(cds));
        EXPECT_FALSE(QFile::exists(dir.filePath("a.dbf"))) << "no partly written table";
    }
}

TEST(Lentrix, AFullDiskLeavesTheOldTableAndItsMemosTogether)
{
    QTemporaryDir dir;
    const QString cds = dir.filePath("a.cds");
    const QByteArray oldTable = "old table";
    const QByteArray oldMemos = "old memos";
    for (const auto& [name, bytes] : {std::pair {"a.dbf", oldTable}, std::pair {"a.dbt", oldMemos}}) {
        QFile old(dir.filePath(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(bytes);
    }
    // One short memo and many rows: the memo file fits on the disk, the table does not.
    TMemDataSet table;
    table.FieldDefs().Add("Cod", ftWideString, 20);
    table.FieldDefs().Add("Nota", ftMemo);
    table.CreateDataSet();
    for (int i = 0; i < 400; ++i) {
        table.Append();
        table.FieldByName("Cod").SetValue(QString("cod %1").arg(i));
        if (i == 0)
            table.FieldByName("Nota").SetValue("scurt");
        table.Post();
    }
    table.SaveToFile(cds);

    TRun run;
    {
        const vitralo::testing::TFileSizeLimit limit(4096);
        run = RunConverter({cds});
    }
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.console.contains(dir.filePath("a.dbf"))) << run.console.toStdString();
    for (const auto& [name, bytes] : {std::pair {"a.dbf", oldTable}, std::pair {"a.dbt", oldMemos}}) {
        QFile old(dir.filePath(name));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), bytes) << name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList {"a.cds", "a.dbf", "a.dbt"}));
}

TEST(Lentrix, AnInputThatIsItsOwnTableIsRefusedAndKept)
{
    QTemporaryDir dir;
    const QString input = dir.filePath("a.dbf");
    WriteCodes(input, {"Cod"}, {{"1"}});
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const TRun run = RunConverter({input});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.console.count('\n'), 1) << run.console.toStdString();
    EXPECT_TRUE(run.console.startsWith("Exception: ")) << run.console.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the input is kept";
    EXPECT_EQ(file.readAll(), before);
}

TEST(Lentrix, TheProgramTakesNamesWithBlanksAndCommasAsArguments)
{
    const QString program = QStringLiteral(VITRALO_BINARY_DIR "/bin/lentrix");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "lentrix is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("dosar cu, virgula"));
    const QString cds = dir.filePath("dosar cu, virgula/plan final.cds");
    WriteCodes(cds, {"Cod", "Nume"}, {{"1", "unu"}});

    QProcess lentrix;
    lentrix.start(program, {cds, "Nume"});
    ASSERT_TRUE(lentrix.waitForFinished(60000));
    EXPECT_EQ(lentrix.exitCode(), 0);
    EXPECT_EQ(lentrix.readAllStandardOutput(), "");
    EXPECT_FALSE(QFile::exists(cds));
    const auto table = ReadDbfIndependently(dir.filePath("dosar cu, virgula/plan final.dbf"));
    EXPECT_EQ(FieldNamesOf(table.fields), QStringList {"Nume"});

    lentrix.start(program, {cds});
    ASSERT_TRUE(lentrix.waitForFinished(60000));
    EXPECT_EQ(lentrix.exitCode(), 0) << "a failure still ends with 0";
    EXPECT_TRUE(lentrix.readAllStandardOutput().startsWith("EDatabaseError: "));
}

/*
 * Checks the zip classes by writing archives to a temporary folder and reading them back with
 * TZipFile, TPXZipFile or the zip and unzip programs. The tests follow one path: choose files by
 * pattern, pack them, close the archive, open it for reading, then check or extract it while a
 * callback receives the progress in percent. A written archive takes its final place at Close, so
 * tests that read it back close it first. The later tests damage archives, block paths or use
 * names that leave the target folder, and look at both the error and the files left on disk.
 */
#include "shared/archive/PXZipFile.h"

#include "platform/errors/Exceptions.h"
#include "platform/numerics/NumericErrors.h"
#include "unit/archive/ArchiveTestFiles.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vitralo {
namespace {

using testing::FilesBelow;
using testing::ReadFile;
using testing::SetModified;
using testing::WriteFile;

// The temporary folder is new for each test, and the archives are placed beside the source
// folders, so no archive packs itself.
class PXZipFileTest : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return Dir.filePath(relative); }

    // Zips a folder and returns the entry names in archive order.
    QStringList ZipAndList(TPXZipFile& zip, const QString& source, bool includeRoot)
    {
        zip.PXZip(Path("out.zip"), source, includeRoot);
        // Close completes the archive; before that the reader could not open it.
        zip.Close();
        TZipFile reader;
        // Reads with TZipFile, so the names come from the archive itself and not from the object
        // that wrote it.
        reader.Open(Path("out.zip"), TZipMode::zmRead);
        QStringList names;
        for (int i = 0; i < reader.FileCount(); ++i)
            names << reader.FileName(i);
        return names;
    }

    // An archive with the given entries, written by our own writer.
    QString MakeZip(const QString& name, const std::vector<std::pair<QString, QByteArray>>& entries)
    {
        // Entries keep the order of the vector, and tests rely on that when they address an entry
        // by its index. The fixed time stamp keeps the clock out of the archives.
        TZipFile zip;
        zip.Open(Path(name), TZipMode::zmWrite);
        for (const auto& [entry, content] : entries)
            zip.AddBytes(content, entry, 0x52645000u);
        zip.Close();
        return Path(name);
    }

    QTemporaryDir Dir;
};

TEST(PXZipPatterns, MatchesTheSimpleWildcards)
{
    struct Case {
        const char* name;
        QStringList patterns;
        bool matches;
    };
    // A name matches if one of the patterns does, and an empty list matches nothing. Case is
    // ignored, both slashes are equal, and "*" also runs across folders. A pattern without a star
    // must equal the whole path, so "backup.bak" misses "a/backup.bak". Text before the first star
    // is tied to the start of the name, text after it to the end, and "*.*" accepts even a name
    // without a dot.
    const std::vector<Case> cases = {
        {"Date/a.db", {"Date*"}, true}, {"Datele.txt", {"Date*"}, true}, {"Rapoarte/a.fr3", {"Date*"}, false},
        {"/x/Date/a.TMP", {"*.tmp"}, true}, {"/x/Date/a.tmp", {"*.tmp"}, true}, {"/x/Date/a.tmpx", {"*.tmp"}, false},
        {"backup.bak", {"backup.bak"}, true}, {"BACKUP.Bak", {"backup.bak"}, true},
        {"a/backup.bak", {"backup.bak"}, false}, {"anything/at all", {"*"}, true}, {"noext", {"*.*"}, true},
        {"a\\b.txt", {"a/*"}, true}, {"a/b.txt", {"a\\*.txt"}, true},
        {"abXc", {"a*b*c"}, false}, // parts after the second are ignored: begins with a, ends with b
        {"axxb", {"a*b*c"}, true}, {"x.db", {"*.cds", "*.db"}, true}, {"x.db", {}, false},
        {" x.db", {"x.db"}, false}, // the name is not trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFileList(QString::fromUtf8(c.name), c.patterns), c.matches)
            << c.name << " against " << c.patterns.join(',').toStdString();
}

TEST_F(PXZipFileTest, IncludeAndExcludeListsChooseTheFiles)
{
    WriteFile(Path("src/Date/a.db"), "a");
    WriteFile(Path("src/Datele.txt"), "b");
    WriteFile(Path("src/Rapoarte/a.fr3"), "c");
    WriteFile(Path("src/Date/x.TMP"), "d");
    WriteFile(Path("src/Date/y.tmp"), "e");

    TPXZipFile zip;
    // With this off, the include list decides what is packed; a new object takes everything, as
    // the second half shows.
    zip.SetPXDoAll(false);
    zip.PXFilesList() << "Date*";
    // Both temporary files also match "Date*", so leaving them out shows that exclusion wins over
    // inclusion.
    zip.PXExcludedFiles() << "*.tmp";
    EXPECT_EQ(ZipAndList(zip, Path("src"), false), (QStringList {"Date/a.db", "Datele.txt"}));

    TPXZipFile all;
    // The slash at the end of the source must not cost the root its name: entries still begin with
    // "src/".
    EXPECT_EQ(ZipAndList(all, Path("src") + "/", true),
        (QStringList {"src/Date/a.db", "src/Date/x.TMP", "src/Date/y.tmp", "src/Datele.txt", "src/Rapoarte/a.fr3"}));
}

TEST_F(PXZipFileTest, ZippingReportsProgressRoundedHalfToEven)
{
    // Four files give whole steps of 25. Eight give steps of 12.5, which shows the rounding: 12.5
    // becomes 12, 37.5 becomes 38, 62.5 becomes 62 and 87.5 becomes 88.
    for (int files : {4, 8}) {
        const QString source = Path(QString("src%1").arg(files));
        for (int i = 0; i < files; ++i)
            WriteFile(source + QString("/f%1.txt").arg(i), "x");
        std::vector<int> percents;
        TPXZipFile zip;
        // The callback has to be set before PXZip, which reports while it packs.
        zip.SetPXOnTotalPercentDone([&](TPXZipFile&, int percent) { percents.push_back(percent); });
        zip.PXZip(Path("p.zip"), source, false);
        zip.Close();
        if (files == 4)
            EXPECT_EQ(percents, (std::vector<int> {25, 50, 75, 100}));
        else
            EXPECT_EQ(percents, (std::vector<int> {12, 25, 38, 50, 62, 75, 88, 100}));
    }
}

TEST_F(PXZipFileTest, ZippingBigFilesMovesTheBarByTheBytesRead)
{
    // 3 MiB, 64 KiB, then 4 MiB added after the tree: the bar goes by bytes,
    // a big file moves it once a MiB is in, a small one only at its end.
    const QByteArray mebibyte(1 << 20, 'v');
    // Together 7.0625 MiB. After 1 MiB the bar stands at 14.2 %, after a.bin at 3 / 7.0625 = 42.5
    // %, after b.bin at 43.4 %, and one MiB into the added file at 4.0625 / 7.0625 = 57.5 %, just
    // over the half, so 58.
    WriteFile(Path("src/a.bin"), mebibyte.repeated(3));
    WriteFile(Path("src/b.bin"), mebibyte.left(1 << 16));
    WriteFile(Path("extra.db"), mebibyte.repeated(4));
    std::vector<int> percents;
    TPXZipFile zip;
    zip.SetPXOnTotalPercentDone([&](TPXZipFile&, int percent) { percents.push_back(percent); });
    // The last argument pairs a file on disk with the name it gets in the archive; it may lie
    // outside the source folder.
    zip.PXZip(Path("big.zip"), Path("src"), false, {{Path("extra.db"), "Date/baza.db"}});
    zip.Close();

    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    ASSERT_GE(percents.size(), 10u);
    EXPECT_EQ(percents.front(), 14); // the first MiB of 7 1/16
    // a.bin's end is told even when its last MiB already said 42.
    const auto aEnd = std::find(percents.rbegin(), percents.rend(), 42).base() - 1;
    // aEnd is the last 42 in the list: base() of a reverse iterator points one past its element,
    // hence the minus 1. This check must come before the next two lines, which read the two values
    // behind it.
    ASSERT_LT(aEnd + 2, percents.end());
    EXPECT_EQ(*(aEnd + 1), 43); // b.bin, told at its end alone
    EXPECT_EQ(*(aEnd + 2), 58); // a MiB into the added file
    EXPECT_EQ(percents.back(), 100);
    TZipFile reader;
    reader.Open(Path("big.zip"), TZipMode::zmRead);
    ASSERT_EQ(reader.FileCount(), 3);
    // Added files come after those of the tree, so this one has the last index.
    EXPECT_EQ(reader.FileName(2), "Date/baza.db");
    EXPECT_EQ(reader.FileInfo(2).UncompressedSize, 4u << 20);
}

TEST_F(PXZipFileTest, CheckingAndExtractingABigEntryMoveTheBarWithinIt)
{
    const QString zipName = MakeZip("big.zip", {{"big.bin", QByteArray(3 << 20, 'v')}, {"small.txt", "x"}});
    // Checking and extracting must report alike, since both read through the whole data.
    for (const bool extract : {false, true}) {
        std::vector<int> percents;
        TPXZipFile zip;
        zip.SetPXOnTotalPercentDone([&](TPXZipFile&, int percent) { percents.push_back(percent); });
        zip.Open(zipName, TZipMode::zmRead);
        if (extract)
            zip.PXExtract(Path("out"));
        else
            EXPECT_TRUE(zip.CheckArchive());
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << extract;
        ASSERT_GE(percents.size(), 4u) << extract;
        EXPECT_EQ(percents.front(), 33) << extract; // the first of 3 MiB
        // There are 66 whole percents between 33 and 100. Asking for more than 20 proves movement
        // inside the file without fixing the size of the blocks read.
        EXPECT_GT(std::count_if(percents.begin(), percents.end(), [](int p) { return p > 33 && p < 100; }), 20)
            << extract; // most of the 1 % steps of the last two MiB
        EXPECT_EQ(percents.back(), 100) << extract;
    }
    // Written by the second pass; the first one checked the archive without extracting.
    EXPECT_EQ(ReadFile(Path("out/big.bin")).size(), 3 << 20);
}

TEST_F(PXZipFileTest, RoundTripKeepsContentAndDosTimeStamps)
{
    QByteArray big;
    for (int i = 0; i < 200000; ++i)
        big.append(char('a' + i % 23));
    WriteFile(Path("Date/a.db"), big);
    WriteFile(Path("Date/sub/b.txt"), "second");
    WriteFile(Path("Date/sub/empty.txt"), "");
    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 9)); // odd seconds round down to two
    SetModified(Path("Date/a.db"), stamp);

    TPXZipFile zip;
    zip.PXZip(Path("backup.zip"), Path("Date"), true);
    // PXZip leaves the archive open, so entries can still be added until Close.
    zip.AddEmptyFile("Date\\sub", "added.txt");
    zip.Close();
    EXPECT_FALSE(QFileInfo::exists(Path("backup.zip") + ".tmp")); // nothing left beside it
    // Counts names that contain "backup.zip", so a leftover with some other ending would be
    // noticed too.
    EXPECT_EQ(FilesBelow(Dir.path()).filter("backup.zip").size(), 1);

    TPXZipFile reader;
    reader.Open(Path("backup.zip"), TZipMode::zmRead);
    ASSERT_EQ(reader.FileCount(), 4);
    EXPECT_EQ(reader.FileName(0), "Date/a.db");
    // The folder was passed with a backslash, but the entry is stored with a forward slash.
    EXPECT_EQ(reader.FileName(3), "Date/sub/added.txt");
    // A DOS stamp packs years since 1980, month, day, hour, minute and half seconds, from the top
    // bit down. Second 9 is stored as 4 and comes back as 8, the value the next checks use.
    const std::uint32_t expectedStamp = (2021u - 1980) << 25 | 3u << 21 | 4u << 16 | 5u << 11 | 6u << 5 | 4u;
    EXPECT_EQ(reader.FileInfo(0).ModifiedDateTime, expectedStamp);
    // 2021-03-04 is day 44259 after 1899-12-30.
    EXPECT_DOUBLE_EQ(reader.GetDateTime(0), 44259.0 + (5 * 3600 + 6 * 60 + 8) / 86400.0);
    // The search goes by the bare file name, ignoring case and folder, so "A.DB" finds Date/a.db.
    // A folder's name is not a match.
    EXPECT_TRUE(reader.FileExistsInArhive("A.DB"));
    EXPECT_FALSE(reader.FileExistsInArhive("sub"));
    EXPECT_TRUE(reader.CheckArchive());

    reader.PXExtract(Path("out"));
    EXPECT_EQ(ReadFile(Path("out/Date/a.db")), big);
    EXPECT_EQ(ReadFile(Path("out/Date/sub/b.txt")), "second");
    EXPECT_EQ(ReadFile(Path("out/Date/sub/empty.txt")), "");
    EXPECT_EQ(ReadFile(Path("out/Date/sub/added.txt")), "");
    // Extraction sets the file's time from the entry, so the odd second stays lost.
    EXPECT_EQ(QFileInfo(Path("out/Date/a.db")).lastModified(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8)));
}

TEST(PXZipDosTime, DecodesTheStampOrRaises)
{
    // The upper half 0x0021 sets month 1 at bit 21 and day 1 at bit 16; the year field is 0, which
    // stands for 1980.
    EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(0x00210000u), 29221.0); // 1980-01-01 00:00:00
    // The top bit of the year field is worth 64, and 1980 + 64 = 2044. This raises another type
    // than an impossible month or hour, so a caller has to handle both.
    EXPECT_THROW(DosDateTimeToDateTime(0x80210000u), ERangeError); // years from 2044 on
    EXPECT_THROW(DosDateTimeToDateTime(0x00000000u), EConvertError); // month 0
    EXPECT_THROW(DosDateTimeToDateTime(0x0021C000u), EConvertError); // hour 24
}

TEST_F(PXZipFileTest, OtherToolsAgreeWithTheArchives)
{
    // The test depends on programs outside the build, so it is skipped where they are missing.
    if (QStandardPaths::findExecutable("zip").isEmpty() || QStandardPaths::findExecutable("unzip").isEmpty())
        GTEST_SKIP() << "zip and unzip are installed by scripts/install-deps.sh";
    WriteFile(Path("Date/a.db"), QByteArray(5000, 'q'));
    // The letters outside ASCII test the encoding of entry names in both directions.
    WriteFile(Path("Date/ă ş/b.txt"), "diacritics");
    TPXZipFile zip;
    zip.PXZip(Path("ours.zip"), Path("Date"), false);
    zip.Close();
    // unzip -t reads the entries and compares their CRC without extracting, and exit code 0 means
    // it found no error.
    EXPECT_EQ(QProcess::execute("unzip", {"-tqq", Path("ours.zip")}), 0);

    QProcess tool;
    // Started inside the folder, zip stores names that begin with "Date/", as the extraction below
    // expects.
    tool.setWorkingDirectory(Dir.path());
    // With -r zip also stores the folders as entries, so the reader has to cope with those.
    tool.start("zip", {"-rqX", "theirs.zip", "Date"});
    ASSERT_TRUE(tool.waitForFinished());
    ASSERT_EQ(tool.exitCode(), 0);
    TPXZipFile reader;
    reader.Open(Path("theirs.zip"), TZipMode::zmRead);
    EXPECT_TRUE(reader.CheckArchive());
    reader.PXExtract(Path("out"));
    EXPECT_EQ(ReadFile(Path("out/Date/a.db")), QByteArray(5000, 'q'));
    EXPECT_EQ(ReadFile(Path("out/Date/ă ş/b.txt")), "diacritics");
}

TEST_F(PXZipFileTest, OverwriteQuestionDecidesAndTheSecondPassKeepsTheAnswer)
{
    // Three kinds of entry: a file with content, an empty file and a folder, which is marked by
    // the slash at its end.
    const QString zipName = MakeZip("a.zip", {{"old.txt", "new content"}, {"a/empty.txt", ""}, {"a/folder/", ""}});
    struct Case {
        const char* name;
        bool prompt;
        bool overwrite;
        QByteArray oldTxt;
        QByteArray emptyTxt;
    };
    const std::vector<Case> cases = {
        {"no handler replaces", false, true, "new content", ""},
        {"handler says yes", true, true, "new content", ""},
        {"handler says no keeps both files", true, false, "old content", "kept"},
    };
    for (const Case& c : cases) {
        // Each case extracts to a folder of its own, so files from one cannot affect the next.
        const QString out = Path(c.name);
        WriteFile(out + "/old.txt", "old content");
        WriteFile(out + "/a/empty.txt", "kept");
        std::vector<std::pair<int, QString>> asked;
        TPXZipFile zip;
        if (c.prompt)
            zip.SetPXOnPromptForOverwrite([&](TPXZipFile&, bool& overWriteIt, int index, const QString& name) {
                // The flag arrives as true, so a handler that leaves it alone agrees to the
                // overwriting. The answer goes back through the reference.
                EXPECT_TRUE(overWriteIt);
                asked.emplace_back(index, name);
                overWriteIt = c.overwrite;
            });
        zip.Open(zipName, TZipMode::zmRead);
        zip.PXExtract(out);
        EXPECT_EQ(ReadFile(out + "/old.txt"), c.oldTxt) << c.name;
        EXPECT_EQ(ReadFile(out + "/a/empty.txt"), c.emptyTxt) << c.name;
        // The folder is created whatever the handler answered about the files.
        EXPECT_TRUE(QFileInfo(out + "/a/folder").isDir()) << c.name;
        if (c.prompt) {
            // Two questions for three entries: the folder raises none, and the empty file is asked
            // about once, with that answer still holding at the end.
            ASSERT_EQ(asked.size(), 2u) << c.name;
            EXPECT_EQ(asked[0], std::make_pair(0, out + "/old.txt"));
            EXPECT_EQ(asked[1], std::make_pair(1, out + "/a/empty.txt"));
        }
    }
}

TEST_F(PXZipFileTest, ExtractionWithIncludeListReportsOnlyTheChosenEntries)
{
    std::vector<std::pair<QString, QByteArray>> entries;
    // Entries 3 and 7 get the extension that the include list asks for.
    for (int i = 0; i < 10; ++i)
        entries.emplace_back(QString("f%1.%2").arg(i).arg(i == 3 || i == 7 ? "db" : "txt"), "x");
    const QString zipName = MakeZip("ten.zip", entries);
    std::vector<int> percents;
    TPXZipFile zip;
    zip.SetPXDoAll(false);
    zip.PXFilesList() << "*.db";
    zip.SetPXOnTotalPercentDone([&](TPXZipFile&, int percent) { percents.push_back(percent); });
    zip.Open(zipName, TZipMode::zmRead);
    zip.PXExtract(Path("out"));
    // The total covers the chosen entries: one of two is 50 %, where one of ten would have been 10
    // %.
    EXPECT_EQ(percents, (std::vector<int> {50, 100}));
    EXPECT_EQ(FilesBelow(Path("out")), (QStringList {"f3.db", "f7.db"}));
}

// Offset of the CRC field of the first central directory record.
qsizetype CentralCrcOffset(const QByteArray& archive)
{
    // These four bytes open a central directory record. The CRC follows 16 bytes in, after the
    // signature (4) and six fields of 2 bytes: two versions, flags, method, time and date.
    const qsizetype central = archive.indexOf(QByteArray("PK\x01\x02", 4));
    return central < 0 ? -1 : central + 16;
}

TEST_F(PXZipFileTest, CheckFindsDamageAndWrongCrc)
{
    QByteArray content;
    for (int i = 0; i < 20000; ++i)
        content.append(char(i * 7 % 251));
    const QString good = MakeZip("good.zip", {{"a.bin", content}, {"b.bin", "small"}});
    const QByteArray bytes = ReadFile(good);

    // The CRC is changed in the local and the central header alike, so only the data disagrees.
    QByteArray wrongCrc = bytes;
    // In the local header at the start of the file the CRC stands at 14: the signature (4) and
    // five fields of 2 bytes come first.
    wrongCrc[14] = char(wrongCrc[14] ^ 0x01);
    wrongCrc[CentralCrcOffset(bytes)] = char(wrongCrc[CentralCrcOffset(bytes)] ^ 0x01);
    QByteArray flipped = bytes;
    // The local header takes 30 bytes and the name "a.bin" 5, so the compressed data cannot begin
    // before offset 35.
    flipped[40 + 300] = char(flipped[40 + 300] ^ 0x20); // inside a.bin's compressed data

    for (const auto& [name, data] : {std::pair {"crc.zip", wrongCrc}, std::pair {"flip.zip", flipped}}) {
        WriteFile(Path(name), data);
        std::vector<int> percents;
        TPXZipFile zip;
        zip.SetPXOnTotalPercentDone([&](TPXZipFile&, int percent) { percents.push_back(percent); });
        zip.Open(Path(name), TZipMode::zmRead);
        // Damage is reported as false and not as an exception, whether the data fails to unpack or
        // unpacks to the wrong CRC.
        EXPECT_FALSE(zip.CheckArchive()) << name;
        EXPECT_TRUE(percents.empty()) << name; // the first entry is the damaged one
        // Extraction also answers false for a damaged archive, whereas a missing archive raises,
        // as a later test shows.
        EXPECT_FALSE(TPXZipFile::PXExtractZipFile(Path(name), Path("out"), true)) << name;
    }
    TZipFile reader;
    reader.Open(Path("crc.zip"), TZipMode::zmRead);
    try {
        // The sink throws the data away: the comparison of the CRC is done by Read itself.
        reader.Read(0, [](const char*, std::size_t) {});
        FAIL() << "a wrong CRC must raise";
    } catch (const EZipException& e) {
        EXPECT_EQ(e.Message().toStdString(), "CRC error in zip entry a.bin");
    }
    // Nothing of the damaged entry may stay on disk, though an empty target folder is accepted.
    EXPECT_FALSE(QFileInfo::exists(Path("out")) && !FilesBelow(Path("out")).isEmpty());

    EXPECT_TRUE(TPXZipFile::PXExtractZipFile(good, Path("good"), false));
    EXPECT_EQ(ReadFile(Path("good/a.bin")), content);
}

TEST_F(PXZipFileTest, AnEntryThatBreaksOffLeavesTheOldArchiveInPlace)
{
    QFile unreadable("/proc/self/mem"); // opens, but reading from its start fails
    if (!unreadable.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "needs /proc";
    const QString zipName = MakeZip("keep.zip", {{"old.txt", "old"}});
    // Kept as bytes, so the comparison at the end would notice any rewriting of the archive.
    const QByteArray before = ReadFile(zipName);
    {
        TZipFile zip;
        zip.Open(zipName, TZipMode::zmWrite);
        // An entry that succeeds before the failing one; it must not reach the archive either.
        zip.AddBytes("new", "new.txt", 0x52645000u);
        EXPECT_THROW(zip.Add("/proc/self/mem", "mem"), EZipException); // reading fails midway
        // After an entry has broken off, Close gives up the new archive without raising and
        // removes what was written for it.
        zip.Close();
    }
    EXPECT_EQ(ReadFile(zipName), before);
    EXPECT_EQ(FilesBelow(Dir.path()), (QStringList {"keep.zip"}));
}

TEST_F(PXZipFileTest, ModeAndPathErrorsCarryTheirTexts)
{
    const QString zipName = MakeZip("m.zip", {{"a.txt", "a"}});
    // Returns a text even if nothing is raised, so a missing exception shows up as a wrong
    // message.
    auto message = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const EZipException& e) {
            return e.what();
        }
        return "no error";
    };
    TPXZipFile writing;
    writing.Open(Path("w.zip"), TZipMode::zmWrite);
    EXPECT_EQ(message([&] { writing.CheckArchive(); }), "File must be open for reading");
    EXPECT_EQ(message([&] { writing.PXExtract(Path("o")); }), "File must be open for reading");
    EXPECT_EQ(message([&] { writing.AddEmptyFile("a", "b|c"); }), "Invalid characters in path");
    writing.Close();

    TPXZipFile closed;
    // An object that was not opened gets the same check as one in the wrong mode.
    EXPECT_EQ(message([&] { closed.AddEmptyFile("", "x"); }), "File must be open for writing");
    EXPECT_THROW(closed.Open(Path("missing.zip"), TZipMode::zmRead), EZipException);
    EXPECT_THROW(TPXZipFile::PXExtractZipFile(Path("missing.zip"), Path("o"), true), EZipException);

    // The replacement has the same length as the text it replaces, so the offsets in the archive
    // stay right. The name stands in the local and the central header, and replace changes both.
    QByteArray patched = ReadFile(MakeZip("chars.zip", {{"aQQQ.txt", "x"}}));
    patched.replace("aQQQ", "a\x01|.");
    WriteFile(Path("chars.zip"), patched);
    const QString badChars = Path("chars.zip");
    TPXZipFile reader;
    reader.Open(badChars, TZipMode::zmRead);
    EXPECT_EQ(message([&] { reader.PXExtract(Path("o")); }), "Invalid characters in path");
}

TEST_F(PXZipFileTest, FileErrorsNameTheFileAndTheReasonInRomanian)
{
    WriteFile(Path("fisier"), "x");
    WriteFile(Path("text.zip"), "not an archive");
    // A folder with an archive's name, used below both as something to open and as a place to
    // write to.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("dosar.zip"));
    const QString packed = MakeZip("date.zip", {{"Date/a.txt", "a"}});
    const auto failure = [](auto&& call) -> QString {
        try {
            call();
        } catch (const EZipException& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    // Builds the expected sentence from path, action and reason, so the rows below hold just the
    // parts that differ.
    const auto message = [](const QString& path, const char* done, const char* reason) {
        return "Fisierul \"" + path + "\" nu poate fi " + done + ": " + reason + ".";
    };
    // Reading fails with "deschis", writing with "creat". As with the cache, the folder for a new
    // archive is not created when it is missing.
    const struct {
        QString name;
        TZipMode mode;
        const char* done;
        const char* reason;
    } opening[] = {
        {Path("lipsa.zip"), TZipMode::zmRead, "deschis", "fisierul nu exista"},
        {Path("dosar.zip"), TZipMode::zmRead, "deschis", "in locul fisierului este un folder"},
        {Path("text.zip"), TZipMode::zmRead, "deschis", "nu este o arhiva zip"},
        {Path("lipsa/nou.zip"), TZipMode::zmWrite, "creat", "folderul nu exista"},
        {Path("fisier/nou.zip"), TZipMode::zmWrite, "creat", "in locul folderului este un fisier"},
    };
    for (const auto& c : opening) {
        TZipFile zip;
        EXPECT_EQ(failure([&] { zip.Open(c.name, c.mode); }), message(c.name, c.done, c.reason));
    }

    // Finished onto a folder of its name; a source that is not there.
    TZipFile onFolder;
    // Opening for writing succeeds although a folder has the name; the clash comes out at Close,
    // when the finished archive is put in place.
    onFolder.Open(Path("dosar.zip"), TZipMode::zmWrite);
    onFolder.AddBytes("a", "a.txt", 0x52645000u);
    // A source that cannot be opened does not end the writing: Close below still tries to store
    // the archive.
    EXPECT_EQ(failure([&] { onFolder.Add(Path("lipsa.txt"), "b.txt"); }),
        message(Path("lipsa.txt"), "deschis", "fisierul nu exista"));
    EXPECT_EQ(
        failure([&] { onFolder.Close(); }), message(Path("dosar.zip"), "scris", "in locul fisierului este un folder"));

    // Extracted below a file that stands where a folder should be.
    TZipFile reader;
    reader.Open(packed, TZipMode::zmRead);
    // The entry needs the folder fisier/Date, which cannot be made because fisier is a file.
    EXPECT_EQ(failure([&] { reader.Extract(0, Path("fisier")); }),
        "Folderul \"" + Path("fisier/Date") + "\" nu poate fi creat: in locul folderului este un fisier.");
    // An empty folder is listed with a slash at its end, so this also shows that dosar.zip is
    // still an empty folder.
    EXPECT_EQ(FilesBelow(Dir.path()), (QStringList {"date.zip", "dosar.zip/", "fisier", "text.zip"}))
        << "no temporary is left";
}

TEST_F(PXZipFileTest, NamesLeavingTheTargetFolderAreRefusedBeforeAnythingIsWritten)
{
    // Different ways out of the target: climbing with "..", also after going down first, paths
    // from the root, drive letters, and the same with backslashes.
    const std::vector<QString> badNames = {
        "../evil.txt",
        "a/../../evil.txt",
        "a/b/../../../evil.txt",
        "/tmp/evil.txt",
        "\\evil.txt",
        "C:/evil.txt",
        "c:evil.txt",
        "a\\..\\..\\evil.txt",
        "..",
        "../",
    };
    for (const QString& bad : badNames) {
        // The ordinary entry comes first, so an empty target afterwards proves that the names are
        // checked before the first file is written.
        const QString zipName = MakeZip("bad.zip", {{"first.txt", "harmless"}, {bad, "evil"}});
        // Two levels deep, so a file that climbs one or two levels would land inside the temporary
        // folder, where the checks below look for it.
        const QString out = Path("deep/out");
        QDir().mkpath(out);
        TPXZipFile zip;
        zip.Open(zipName, TZipMode::zmRead);
        EXPECT_THROW(zip.PXExtract(out), EDoNotSendException) << bad.toStdString();
        EXPECT_TRUE(FilesBelow(out).isEmpty()) << bad.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("deep/evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(Path("evil.txt")));
        // Extracting a single entry makes the same check on its own.
        EXPECT_THROW(zip.Extract(1, out), EDoNotSendException) << bad.toStdString();
    }
    // Names that only look odd stay allowed.
    const QString fine = MakeZip("fine.zip", {{"a..b/c..txt", "ok"}, {"./d.txt", "ok"}});
    TPXZipFile zip;
    zip.Open(fine, TZipMode::zmRead);
    zip.PXExtract(Path("fine"));
    EXPECT_EQ(ReadFile(Path("fine/a..b/c..txt")), "ok");
    EXPECT_EQ(ReadFile(Path("fine/d.txt")), "ok");
}

} // namespace
} // namespace vitralo

/*
 * Checks the archive engine by its bytes as well as its behaviour. Some cases compare or exchange
 * archives with the separate reference writer; others unscramble a good archive, change a field or
 * byte, scramble it again and see how loading, testing or extraction reacts. The rest cover
 * adding, replacing, deleting, choosing and extracting members on disk. Cases built on the shared
 * fixture get their own temporary folder and a clock that records pauses, so retries cost no time.
 */
#include "shared/archive/ArhivaPX.h"

#include "platform/clock/Clock.h"
#include "platform/errors/Exceptions.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/NumericErrors.h"
#include "shared/archive/ArhivaPXFormat.h"
#include "unit/archive/ArchiveTestFiles.h"
#include "unit/archive/ArhivaPXReference.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace vitralo {
namespace {

using namespace testing;

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Gives repeatable content, so a test can rebuild what it expects instead of keeping it. The i / 7
// term shifts the sequence at every seventh byte: with seed 3 it runs 0, 3, 6, 9, 12, 15, 18 and
// then 22 rather than 21.
QByteArray Pattern(int size, int seed)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char((i * seed + i / 7) % 256));
    return out;
}

class ArhivaPXTest : public ::testing::Test {
protected:
    // Counts the pauses of the retry loops instead of waiting.
    struct CountingClock : IClock {
        std::vector<int>* sleeps;
        void Sleep(int milliseconds) override { sleeps->push_back(milliseconds); }
        int64_t NowMs() const override { return 0; }
    };

    void SetUp() override
    {
        // The clock must know its list before it becomes the current one, since Sleep writes
        // through the pointer. The replaced clock is kept so that TearDown can put it back before
        // Clock is destroyed with the fixture.
        Clock.sleeps = &Sleeps;
        Previous = SetCurrentClock(&Clock);
    }
    void TearDown() override { SetCurrentClock(Previous); }

    QString Path(const QString& relative) const { return Dir.filePath(relative); }

    QString WriteArchive(const QString& name, const QByteArray& bytes)
    {
        WriteFile(Path(name), bytes);
        return Path(name);
    }

    // Loads the bytes from memory and turns the outcome into text, so a table of cases can compare
    // it: the exception's message, or "loaded" when nothing was thrown. Only EDoNotSendException
    // counts as a refusal; another exception type leaves the function and fails the test.
    static QString LoadError(const QByteArray& bytes, std::uint8_t version = 7)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TArhivaPX archive(version);
        try {
            archive.LoadFromStream(buffer);
        } catch (const EDoNotSendException& e) {
            return e.Message();
        }
        return QStringLiteral("loaded");
    }

    QTemporaryDir Dir;
    std::vector<int> Sleeps;
    CountingClock Clock;
    IClock* Previous = nullptr;
};

TEST_F(ArhivaPXTest, NewArchiveIsTheHeaderAndAnEmptyTable)
{
    TArhivaPX archive(7);
    archive.CreateNewArchive(Path("new.px17b"));
    // After the version come three big-endian numbers: checksum 0 for no memory data, block start
    // 18 and block length 4. The block is the count alone, and as its bytes are zero, scrambling
    // leaves them zero.
    EXPECT_EQ(ReadFile(Path("new.px17b")),
        QByteArray("PXAb.") +
            Bytes({7, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0, 4,
                /* count */ 0, 0, 0, 0}));
    EXPECT_EQ(archive.FileName(), Path("new.px17b"));
    QString message;
    TArhivaPX loaded(0);
    EXPECT_EQ(loaded.LoadFromFile(Path("new.px17b"), message), TTipEroareDeschidereArhivaPX::tefcNo);
    EXPECT_EQ(loaded.FilesCount(), 0);
    EXPECT_TRUE(loaded.TestCRC());
}

TEST(ArhivaPXScramble, XorsEachByteWithTheOneTwoAfterAndBack)
{
    using namespace arhiva_format;
    QByteArray block = Bytes({0x11, 0x22, 0x33, 0x44, 0x55});
    Scramble(block);
    // Worked out, the first three bytes become 22, 66 and 66 in hex. The last two have no byte two
    // places after them and stay 44 and 55, which gives unscrambling known values to start from.
    EXPECT_EQ(block, Bytes({0x11 ^ 0x33, 0x22 ^ 0x44, 0x33 ^ 0x55, 0x44, 0x55}));
    Unscramble(block);
    EXPECT_EQ(block, Bytes({0x11, 0x22, 0x33, 0x44, 0x55}));
    for (int size : {0, 1, 2, 3, 1000}) {
        const QByteArray plain = Pattern(size, 37);
        QByteArray scrambled = plain;
        Scramble(scrambled);
        if (size < 3) {
            EXPECT_EQ(scrambled, plain);
        }
        Unscramble(scrambled);
        EXPECT_EQ(scrambled, plain) << size;
    }
}

TEST_F(ArhivaPXTest, WrittenBytesEqualTheReferenceWriter)
{
    const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 9, 500));
    WriteFile(Path("src/Date/a.cds"), Pattern(3000, 3));
    WriteFile(Path("src/b.txt"), "hello");
    SetModified(Path("src/Date/a.cds"), stamp);
    SetModified(Path("src/b.txt"), stamp);

    TArhivaPX archive(7);
    archive.CreateNewArchive(Path("w.px17b"));
    archive.AddFile(Path("src/"), "Date\\", "a.cds", false);
    archive.AddFile(Path("src/"), "", "b.txt", false);
    EXPECT_TRUE(archive.Modified());
    archive.SaveMemoryArchive();
    EXPECT_FALSE(archive.Modified());

    const double modified = QDateTimeToDateTime(stamp);
    const QByteArray expected =
        RefArchive({{"Date\\", "a.cds", Pattern(3000, 3), modified}, {"", "b.txt", "hello", modified}});
    EXPECT_EQ(ReadFile(Path("w.px17b")), expected);
    EXPECT_EQ(ReadFile(Path("w.px17b")).left(10), QByteArray("PXAb.\x07", 6) + expected.mid(6, 4));
}

TEST_F(ArhivaPXTest, ReferenceArchivesLoadExtractAndTest)
{
    // The fractions of a day are multiples of a quarter, which both a double and a count of
    // billionths hold exactly, so the times can be compared after the round trip. Members 1 and 3
    // are file-stored, 0 and 2 are in memory, and member 3 is empty.
    const std::vector<RefMember> members = {
        {"Date\\", "a.cds", Pattern(5000, 5), 45000.25},
        {"Date\\Sub\\", "b.cds", Pattern(10, 9), 44000.75, false},
        {"", "c.txt", "plain", 43000.0},
        {"Date\\", "empty.cds", "", 42000.5, false},
    };
    const QString file = WriteArchive("ref.px17b", RefArchive(members));
    TArhivaPX archive(7);
    QString message;
    ASSERT_EQ(archive.LoadFromFile(file, message), TTipEroareDeschidereArhivaPX::tefcNo) << message.toStdString();
    ASSERT_EQ(archive.FilesCount(), 4);
    EXPECT_TRUE(archive.TestCRC());
    QStringList errors;
    EXPECT_TRUE(archive.TestAll(&errors));
    EXPECT_TRUE(errors.isEmpty());
    for (int i = 0; i < 4; ++i) {
        QByteArray out;
        EXPECT_TRUE(archive.ExtractFile(i, out));
        EXPECT_EQ(out, members[std::size_t(i)].data) << i;
        EXPECT_DOUBLE_EQ(archive.GetFilesInfo(i).Modified, members[std::size_t(i)].modified);
        EXPECT_EQ(archive.GetFilesInfo(i).MemoryFile, members[std::size_t(i)].memory);
    }
    // Lookup ignores letter case, the kind of slash, and a leading or missing trailing one. Given
    // a name alone it searches the folders too, which finds b.cds in Date\Sub; given a folder it
    // looks in that one only, so c.txt is not found in Date.
    EXPECT_EQ(archive.FileIndex("/Date", "A.CDS"), 0);
    EXPECT_EQ(archive.FileIndex("Date/Sub", "b.cds"), 1);
    EXPECT_EQ(archive.FileIndex("", "c.txt"), 2);
    EXPECT_EQ(archive.FileIndex("b.cds"), 1);
    EXPECT_EQ(archive.FileIndex("Date", "c.txt"), -1);
    EXPECT_EQ(archive.GetFilesWithExtension("Date\\", ".CDS"), (QStringList {"a.cds", "empty.cds"}));
    EXPECT_EQ(
        archive.GetFilesWithExtensionRecursive("date\\", ".cds"), (QStringList {"a.cds", "Sub\\b.cds", "empty.cds"}));
    EXPECT_EQ(archive.GetFilesWithPrefix("Date\\", "E"), (QStringList {"empty.cds"}));
    EXPECT_THROW(archive.GetFilesInfo(4), ERangeError);

    EXPECT_EQ(archive.ExtractAll(Path("out"), nullptr), 4);
    EXPECT_EQ(ReadFile(Path("out/Date/a.cds")), members[0].data);
    EXPECT_EQ(ReadFile(Path("out/Date/Sub/b.cds")), members[1].data);
    EXPECT_EQ(ReadFile(Path("out/c.txt")), "plain");
    EXPECT_EQ(ReadFile(Path("out/Date/empty.cds")), "");

    QBuffer stream;
    stream.setData(RefArchive({members[0], members[2]}));
    stream.open(QIODevice::ReadOnly);
    EXPECT_TRUE(TArhivaPX::TestArhive(stream, 0, message));
}

TEST_F(ArhivaPXTest, LoadingRefusesWhatIsNotAWholeArchive)
{
    const QByteArray good = RefArchive({{"", "a.txt", "abc"}, {"D\\", "b.txt", "defg"}});
    // Header numbers are plain and can be overwritten in place, at 10 for the block's start and 14
    // for its length. Table numbers need the block unscrambled and scrambled again, as the two
    // helpers after this one do.
    auto withBE32 = [&](qsizetype at, std::uint32_t value) {
        QByteArray bytes = good;
        arhiva_format::PutUInt32(bytes, at, value);
        return bytes;
    };
    // Block B starts right after the header here; its scrambled count sits at 18.
    auto withCount = [&](std::uint32_t count) {
        QByteArray block = good.mid(18);
        arhiva_format::Unscramble(block);
        arhiva_format::PutUInt32(block, 0, count);
        arhiva_format::Scramble(block);
        return good.left(18) + block;
    };
    auto withFirstNameLength = [&](std::uint32_t units) {
        QByteArray block = good.mid(18);
        arhiva_format::Unscramble(block);
        arhiva_format::PutUInt32(block, 8, units); // the file name's count, after an empty sub path
        arhiva_format::Scramble(block);
        return good.left(18) + block;
    };
    const QString notArchive = "Nu este o arhiva Planexa.";
    const QString defective = "Arhiva defecta.";
    // Each damaged archive has to be refused with one of three messages. A block start of 17 falls
    // inside the 18-byte header, and a length equal to the whole file runs past its end because
    // the block starts at 18. As a count, 0x80000000 would be negative in a signed 32-bit number,
    // and a name of 0x7FFFFFFF units would take twice as many bytes, which no longer fits one.
    const struct {
        const char* what;
        QByteArray bytes;
        std::uint8_t version;
        QString expected;
    } cases[] = {
        {"whole archive", good, 7, "loaded"},
        {"any version with 0", good, 0, "loaded"},
        {"other version", good, 8, "Versiune de arhiva necunoscuta."},
        {"other magic", QByteArray("PXAc.") + good.mid(5), 7, notArchive},
        {"empty file", QByteArray(), 7, notArchive},
        {"header cut short", good.left(12), 7, defective},
        {"block start inside the header", withBE32(10, 17), 7, defective},
        {"block start past the end", withBE32(10, 0xFFFFFFF0u), 7, defective},
        {"block longer than the file", withBE32(14, std::uint32_t(good.size())), 7, defective},
        {"block cut short", good.left(good.size() - 1), 7, defective},
        {"count of 2^31", withCount(0x80000000u), 7, defective},
        {"count beyond the bytes", withCount(1000), 7, defective},
        {"name longer than the block", withFirstNameLength(0x7FFFFFFFu), 7, defective},
        {"name one unit too long", withFirstNameLength(200), 7, defective},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(c.bytes, c.version).toStdString(), c.expected.toStdString()) << c.what;

    // A member whose data lies outside the memory block.
    RefMember lying {"", "a.txt", "abc"};
    QByteArray block = RefArchive({lying}).mid(18);
    arhiva_format::Unscramble(block);
    // The offset sits 34 bytes into the block: count 4, empty sub path 4, name length 4, the five
    // characters of a.txt 10, size 4 and time 8. The block keeps its length, so the header of the
    // same archive still fits it.
    arhiva_format::PutUInt32(block, 4 + 4 + 4 + 10 + 4 + 8, 1000); // Offset
    arhiva_format::Scramble(block);
    EXPECT_EQ(LoadError(RefArchive({lying}).left(18) + block), defective);
}

TEST_F(ArhivaPXTest, LoadFromFileReportsByKindAndRetriesOpening)
{
    QString message;
    TArhivaPX archive(7);
    EXPECT_EQ(archive.LoadFromFile(Path("missing.px17b"), message), TTipEroareDeschidereArhivaPX::tefcFileInaccessible);
    EXPECT_EQ(Sleeps, (std::vector<int> {1000, 1000, 1000, 1000}));
    EXPECT_TRUE(message.contains("missing.px17b"));
    EXPECT_EQ(
        archive.LoadFromFile(WriteArchive("bad.px17b", "nonsense"), message), TTipEroareDeschidereArhivaPX::tefcOther);
    EXPECT_EQ(message, "Nu este o arhiva Planexa.");
    EXPECT_TRUE(archive.FileName().isEmpty());
}

TEST_F(ArhivaPXTest, FileErrorsNameTheFileAndTheReasonInRomanian)
{
    // A plain file fisier and a folder dosar.px17b give the cases their obstacles: nothing at the
    // path, no folder above it, a folder where the file should be, or a file where the folder
    // should be. Creating has no case for the first, as an absent file is no obstacle there.
    WriteFile(Path("fisier"), "x");
    ASSERT_TRUE(QDir(Dir.path()).mkdir("dosar.px17b"));
    const auto message = [](const QString& path, const char* done, const char* reason) {
        return "Fisierul \"" + path + "\" nu poate fi " + done + ": " + reason + ".";
    };
    const struct {
        QString path;
        const char* reason;
    } opening[] = {
        {Path("lipsa.px17b"), "fisierul nu exista"},
        {Path("lipsa/a.px17b"), "folderul nu exista"},
        {Path("dosar.px17b"), "in locul fisierului este un folder"},
        {Path("fisier/a.px17b"), "in locul folderului este un fisier"},
    };
    for (const auto& c : opening) {
        QString text;
        TArhivaPX archive(7);
        EXPECT_EQ(archive.LoadFromFile(c.path, text), TTipEroareDeschidereArhivaPX::tefcFileInaccessible);
        EXPECT_EQ(text, message(c.path, "deschis", c.reason));
    }
    const struct {
        QString path;
        const char* reason;
    } creating[] = {
        {Path("lipsa/nou.px17b"), "folderul nu exista"},
        {Path("dosar.px17b"), "in locul fisierului este un folder"},
        {Path("fisier/nou.px17b"), "in locul folderului este un fisier"},
    };
    for (const auto& c : creating) {
        TArhivaPX archive(7);
        try {
            archive.CreateNewArchive(c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), message(c.path, "creat", c.reason));
        }
    }
    // A member extracted below a file that stands where its folder should be.
    TArhivaPX archive(7);
    archive.AddEmptyFile(QStringLiteral("Date\\"), QStringLiteral("a.cds"));
    try {
        archive.ExtractFile(0, Path("fisier"), false);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), message(Path("fisier/Date/a.cds"), "creat", "in locul folderului este un fisier"));
    }
}

TEST_F(ArhivaPXTest, ReplacingAndDeletingKeepTheMemoryDataCompact)
{
    TArhivaPX archive(7);
    archive.CreateNewArchive(Path("c.px17b"));
    const auto add = [&](const QString& sub, const QString& name, const QByteArray& data, bool uncompressed = false) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        archive.AddFile(buffer, sub, name, uncompressed);
    };
    add("", "a", Pattern(1000, 3));
    add("D/", "b", Pattern(2000, 5));
    add("", "c", Pattern(500, 7), true);
    add("", "A", "replaced"); // same member, other letter case
    // Walks the members by offset and requires each to begin where the one before ended, so no gap
    // or overlap is left in the memory data. The order of the table is compared separately, since
    // replacing moves the data but not the entry. The returned end is the length of the memory
    // data.
    const auto expectCompact = [&](const QStringList& order) {
        std::uint32_t end = 0;
        QStringList names;
        std::vector<TArhFileInfo> byOffset = archive.FilesInfo();
        std::sort(byOffset.begin(), byOffset.end(), [](auto& x, auto& y) { return x.Offset < y.Offset; });
        for (const TArhFileInfo& info : byOffset) {
            EXPECT_EQ(info.Offset, end) << info.FileName.toStdString();
            end = info.NextOffset();
        }
        for (const TArhFileInfo& info : archive.FilesInfo())
            names << info.SubPath + info.FileName;
        EXPECT_EQ(names, order);
        return end;
    };
    // Adding "A" replaced the first entry, which keeps its place and its old spelling "a"; its
    // data now lies after those of D\b and c.
    expectCompact({"a", "D\\b", "c"});
    EXPECT_EQ(archive.FilesInfo()[0].Offset, archive.FilesInfo()[2].NextOffset()); // moved to the end
    EXPECT_GT(archive.FilesInfo()[2].CompSize, 500u); // stored, not compressed

    archive.DeleteFile("b");
    const std::uint32_t size = expectCompact({"a", "c"});
    archive.DeleteFile(7);
    archive.DeleteFile("nothing");
    archive.SaveMemoryArchive();

    TArhivaPX loaded(7);
    QString message;
    ASSERT_EQ(loaded.LoadFromFile(Path("c.px17b"), message), TTipEroareDeschidereArhivaPX::tefcNo);
    // The header takes 18 bytes, the count 4 and each of the two table entries 31, so the file is
    // 84 bytes plus the memory data. The 2 in the sum is the one-letter name in UTF-16, and the
    // last 1 is the memory flag. A leftover of the deleted or replaced data would make the file
    // longer.
    EXPECT_EQ(ReadFile(Path("c.px17b")).size(), 18 + 4 + 2 * (4 + 0 + 4 + 2 + 4 + 8 + 4 + 4 + 1) + qsizetype(size));
    QByteArray out;
    EXPECT_TRUE(loaded.ExtractFile(0, out));
    EXPECT_EQ(out, "replaced");
    EXPECT_TRUE(loaded.ExtractFile("", "c", out));
    EXPECT_EQ(out, Pattern(500, 7));
    EXPECT_TRUE(loaded.TestCRC());
}

TEST_F(ArhivaPXTest, FileStoredMembersAreReadOnlyAndTheFileStaysValid)
{
    WriteFile(Path("src/Date/a.cds"), Pattern(4000, 11));
    WriteFile(Path("src/Date/Old/x.cds"), "old");
    WriteFile(Path("src/Date/Keep/y.cds"), "keep");
    TArhivaPX archive(7);
    archive.CreateNewArchive(Path("f.px17b"));
    std::vector<int> percents;
    archive.SetOnTotalPercentDone([&](TArhivaPX&, int percent) { percents.push_back(percent); });
    // The last argument puts the data in the file area. The excluded folder is matched without
    // regard to case or slash, so date/old leaves out Date\Old and two files remain. Each moves
    // the total by half whatever its size, here 4000 bytes and 4 bytes, giving 50 and 100.
    archive.AddPath(nullptr, Path("src/"), "Date\\", {"date/old"}, true);
    EXPECT_EQ(percents, (std::vector<int> {50, 100}));

    // Before any save the file still loads, with the table it had.
    TArhivaPX before(7);
    QString message;
    ASSERT_EQ(before.LoadFromFile(Path("f.px17b"), message), TTipEroareDeschidereArhivaPX::tefcNo)
        << message.toStdString();
    EXPECT_EQ(before.FilesCount(), 0);

    archive.SaveMemoryArchive();
    TArhivaPX after(7);
    ASSERT_EQ(after.LoadFromFile(Path("f.px17b"), message), TTipEroareDeschidereArhivaPX::tefcNo);
    ASSERT_EQ(after.FilesCount(), 2);
    EXPECT_EQ(after.GetFilesInfo(0).SubPath, "Date\\"); // the top folder's files come first
    EXPECT_EQ(after.GetFilesInfo(1).SubPath, "Date\\Keep\\");
    EXPECT_FALSE(after.GetFilesInfo(0).MemoryFile);
    QByteArray out;
    EXPECT_TRUE(after.ExtractFile("Date", "a.cds", out));
    EXPECT_EQ(out, Pattern(4000, 11));

    after.DeleteFile("a.cds");
    EXPECT_EQ(after.FilesCount(), 2);
    after.SetDoAll(false);
    after.FilesList() << "a.cds";
    try {
        after.AddPath(nullptr, Path("src/"), "Date\\", {}, true);
        FAIL() << "adding a file-stored member twice must raise";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Readonly file \"a.cds\"already exists!");
    }
    QBuffer replacement;
    replacement.setData("new");
    replacement.open(QIODevice::ReadOnly);
    EXPECT_THROW(after.AddFile(replacement, "Date\\", "a.cds", false), Exception);
}

TEST_F(ArhivaPXTest, DamagedMembersAreReportedAndTheArchiveIsNeverSavedAgain)
{
    QByteArray bytes = RefArchive(
        {{"", "good.txt", Pattern(300, 3)}, {"", "bad1.txt", Pattern(3000, 5)}, {"", "bad2.txt", Pattern(3000, 7)}});
    // Flip bytes inside the two damaged members' data (the block's tail), before scrambling.
    QByteArray block = bytes.mid(18);
    arhiva_format::Unscramble(block);
    // Both flips are made in the unscrambled block, where each touches exactly one byte. A flip in
    // scrambled bytes would spread on unscrambling to every second byte before it and so could
    // reach the table. The last member's data ends the block, so 40 bytes from the end falls in
    // bad2.txt.
    block[block.size() - 40] = char(block[block.size() - 40] ^ 0x55);
    TArhivaPX probe(7);
    QBuffer probeStream;
    probeStream.setData(bytes);
    probeStream.open(QIODevice::ReadOnly);
    // The undamaged bytes are loaded just to learn the offsets. All three members are in memory,
    // so the last one's NextOffset is the length of the memory data, and taking it from the
    // block's length gives where that data begins.
    probe.LoadFromStream(probeStream);
    const qsizetype memoryStart = block.size() - qsizetype(probe.FilesInfo()[2].NextOffset());
    const qsizetype bad1 = memoryStart + probe.FilesInfo()[1].Offset + 30;
    block[bad1] = char(block[bad1] ^ 0x55);
    arhiva_format::Scramble(block);
    const QString file = WriteArchive("Date/d.px17b", bytes.left(18) + block);

    TArhivaPX archive(7);
    QString message;
    ASSERT_EQ(archive.LoadFromFile(file, message), TTipEroareDeschidereArhivaPX::tefcNo);
    EXPECT_FALSE(archive.TestCRC());
    QStringList errors;
    EXPECT_FALSE(archive.TestAll(&errors));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("bad1.txt: "));
    EXPECT_TRUE(errors[1].startsWith("bad2.txt: "));
    EXPECT_TRUE(archive.BazaDefecta());
    EXPECT_FALSE(QFileInfo::exists(Path("Date/ReloadDB")));

    const QByteArray before = ReadFile(file);
    // The added member gives the save something to write, so unchanged bytes show that a damaged
    // archive is not written.
    archive.AddEmptyFile("", "new.txt");
    archive.SaveMemoryArchive();
    EXPECT_EQ(ReadFile(file), before);

    QByteArray out;
    try {
        archive.ExtractFile(1, out);
        FAIL() << "without an error list a damaged member raises";
    } catch (const Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Error decompressing bad1.txt\r\n")) << e.what();
    }
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path("Date/ReloadDB")));

    // An archive read from a stream has no folder: no marker is written anywhere.
    QBuffer stream;
    stream.setData(bytes.left(18) + block);
    stream.open(QIODevice::ReadOnly);
    const QString cwdMarker = QDir::current().filePath("ReloadDB");
    // The current folder may already hold such a file, so its presence is compared before and
    // after rather than required to be absent.
    const bool markerBefore = QFileInfo::exists(cwdMarker);
    EXPECT_FALSE(TArhivaPX::TestArhive(stream, 7, message));
    EXPECT_TRUE(message.startsWith("Error decompressing bad1.txt"));
    EXPECT_EQ(QFileInfo::exists(cwdMarker), markerBefore);
}

TEST_F(ArhivaPXTest, ExtractionStopsAtTheDeclaredSize)
{
    RefMember member {"", "big.txt", Pattern(100000, 3)};
    // The table says 10 bytes while the data unpacks to 100000. Extraction returns false having
    // produced at most 11 bytes, one over the declared size, and does not mark the archive as
    // damaged.
    member.uncompSizeOverride = 10;
    QBuffer stream;
    stream.setData(RefArchive({member}));
    stream.open(QIODevice::ReadOnly);
    TArhivaPX archive(7);
    archive.LoadFromStream(stream);
    QByteArray out;
    EXPECT_FALSE(archive.ExtractFile(0, out));
    EXPECT_LE(out.size(), 11);
    EXPECT_FALSE(archive.BazaDefecta());
}

TEST_F(ArhivaPXTest, NamesLeavingTheTargetFolderAreRefused)
{
    const std::vector<std::pair<QString, QString>> bad = {
        {"..\\", "evil.txt"},
        {"a\\..\\..\\", "evil.txt"},
        {"\\tmp\\", "evil.txt"},
        {"/tmp/", "evil.txt"},
        {"C:\\", "evil.txt"},
        {"", "..\\evil.txt"},
        {"", "../evil.txt"},
        {"", ".."},
    };
    for (const auto& [sub, name] : bad) {
        const QString file = WriteArchive("t.px17b", RefArchive({{"", "first.txt", "ok"}, {sub, name, "evil"}}));
        TArhivaPX archive(7);
        QString message;
        ASSERT_EQ(archive.LoadFromFile(file, message), TTipEroareDeschidereArhivaPX::tefcNo);
        // The extra levels keep a path that climbs out still inside the temporary folder: both
        // ..\evil.txt and a\..\..\evil.txt would land in x/y.
        const QString out = Path("x/y/out");
        EXPECT_THROW(archive.ExtractAll(out, nullptr), EDoNotSendException) << (sub + name).toStdString();
        // The names are checked before anything is written: the first member is acceptable, yet
        // not even the target folder exists.
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(Path("x/y/evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(Path("x/evil.txt")));
        EXPECT_THROW(archive.ExtractFile(1, out, false), EDoNotSendException);

        QStringList errors;
        EXPECT_EQ(archive.ExtractAll(out, &errors), 1);
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(FilesBelow(out), (QStringList {"first.txt"}));
        QDir(Path("x")).removeRecursively();
    }
}

TEST_F(ArhivaPXTest, PatternsChooseWhatExtractAllWrites)
{
    const QString file = WriteArchive("p.px17b",
        RefArchive({{"Date\\", "a.cds", "1"}, {"Date\\", "a.txt", "2"}, {"Date\\", "b.cds", "3"},
            {"Date\\Sub\\", "c.cds", "4"}, {"", "d.ini", "5"}, {"", "e.ini", "6"}}));
    // A pattern with no folder reaches only the members at the root: *.* takes d.ini and e.ini,
    // none of those under Date. The star in Date\a* does not cover a dot and what follows, so
    // neither a.cds nor a.txt is written.
    const struct {
        QStringList patterns;
        QStringList written;
    } cases[] = {
        {{"Date\\*.cds"}, {"Date/", "Date/a.cds", "Date/b.cds"}},
        {{"Date/a.*"}, {"Date/", "Date/a.cds", "Date/a.txt"}},
        {{"*.*"}, {"d.ini", "e.ini"}},
        {{"d.ini", "Date\\Sub\\c.cds"}, {"Date/", "Date/Sub/", "Date/Sub/c.cds", "d.ini"}},
        {{"Date\\a*"}, {}},
    };
    int run = 0;
    for (const auto& c : cases) {
        TArhivaPX archive(7);
        QString message;
        ASSERT_EQ(archive.LoadFromFile(file, message), TTipEroareDeschidereArhivaPX::tefcNo);
        archive.SetDoAll(false);
        archive.FilesList() = c.patterns;
        const QString out = Path(QString("out%1").arg(run++));
        // The listing shows folders with a trailing slash, but ExtractAll counts files. The filter
        // drops the folders: in the first case three entries leave two files.
        EXPECT_EQ(archive.ExtractAll(out, nullptr), c.written.filter(QRegularExpression("[^/]$")).size());
        EXPECT_EQ(FilesBelow(out), c.written) << c.patterns.join(' ').toStdString();
    }
}

TEST_F(ArhivaPXTest, OnlyIfNotExistsSkipsAnUnchangedFileAndThreadsExtractTogether)
{
    std::vector<RefMember> members;
    for (int i = 0; i < 8; ++i)
        members.push_back({"S\\", QString("m%1").arg(i), Pattern(20000 + i, 3 + i), 45000.5, i % 2 == 0});
    const QString file = WriteArchive("o.px17b", RefArchive(members));
    TArhivaPX archive(7);
    QString message;
    ASSERT_EQ(archive.LoadFromFile(file, message), TTipEroareDeschidereArhivaPX::tefcNo);
    EXPECT_TRUE(archive.ExtractSubPath("s\\", Path("out"), true));
    // The file gets other content and another length but the member's own time. It is then left
    // alone, which shows that the time decides and not the size or the bytes; with false as the
    // last argument it is overwritten.
    WriteFile(Path("out/S/m0"), "changed by hand");
    SetModified(Path("out/S/m0"), DateTimeToQDateTime(45000.5));
    EXPECT_TRUE(archive.ExtractFile(0, Path("out"), true));
    EXPECT_EQ(ReadFile(Path("out/S/m0")), "changed by hand");
    EXPECT_TRUE(archive.ExtractFile(0, Path("out"), false));
    EXPECT_EQ(ReadFile(Path("out/S/m0")), members[0].data);

    std::vector<std::thread> threads;
    std::vector<int> failures(4);
    // Four threads make 160 extractions in all, 40 each, on one archive object. Each thread counts
    // its failures in its own slot of a vector that does not grow, so no lock is needed, and gets
    // t by value because the loop changes it. The counts are compared after the joins.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round)
                for (int i = 0; i < 8; ++i) {
                    QByteArray out;
                    if (!archive.ExtractFile(i, out) || out != members[std::size_t(i)].data)
                        ++failures[std::size_t(t)];
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, (std::vector<int> {0, 0, 0, 0}));
}

} // namespace
} // namespace vitralo

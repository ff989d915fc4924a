#include "shared/utils/FileUtils.h"
#include "platform/ini/FileErrors.h"
#include "tests/support/FakeClock.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

using namespace vitralo;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return Dir.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(Path(name)).path());
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    static ino_t Inode(const QString& path)
    {
        struct stat info { };
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_ino;
    }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(FileUtilsTest, CopyFileSafeOverwritesAndReportsFailure)
{
    Write("a.fr3", "new template");
    Write("b.fr3", "old");
    EXPECT_TRUE(CopyFileSafe(Path("a.fr3"), Path("b.fr3")));
    EXPECT_EQ(Read("b.fr3"), "new template");
    EXPECT_FALSE(CopyFileSafe(Path("missing"), Path("c")));
    EXPECT_FALSE(CopyFileSafe(Path("a.fr3"), Path("no/folder/c")));
    EXPECT_FALSE(QFile::exists(Path("c")));
}

TEST_F(FileUtilsTest, DeleteFileOrRaise)
{
    Write("ro.txt", "x");
    QFile::setPermissions(Path("ro.txt"), QFileDevice::ReadOwner);
    EXPECT_NO_THROW(DeleteFileOrRaise(Path("ro.txt")));
    EXPECT_FALSE(QFile::exists(Path("ro.txt")));
    EXPECT_NO_THROW(DeleteFileOrRaise(Path("missing.txt")));
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
    EXPECT_NO_THROW(DeleteFileOrRaise(Path("folder"))); // folders are passed over
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());

    // A file of a read-only file system cannot go, whoever runs the test.
    try {
        DeleteFileOrRaise("/proc/self/status");
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message().startsWith("File 'status' can not be deleted.\r\nError code "))
            << error.Message().toStdString();
        bool numeric = false;
        error.Message().section(' ', -1).toUInt(&numeric);
        EXPECT_TRUE(numeric);
    }
}

TEST_F(FileUtilsTest, ClearFolderTreeEmptiesEveryLevel)
{
    Write("tree/a.txt", "a");
    Write("tree/.hidden", "h");
    Write("tree/sub/b.txt", "b");
    Write("tree/sub/deeper/c.txt", "c");
    ASSERT_TRUE(QDir(Dir.path()).mkpath("tree/empty"));

    ClearFolderTree(Path("tree"), false);
    EXPECT_TRUE(QFileInfo(Path("tree")).isDir());
    EXPECT_TRUE(QDir(Path("tree")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    Write("tree/x", "x");
    ClearFolderTree(Path("tree") + "/", true);
    EXPECT_FALSE(QFileInfo::exists(Path("tree")));
}

TEST_F(FileUtilsTest, ClearFolderTreeNeverFollowsALinkOutOfTheTree)
{
    Write("outside/keep.txt", "keep");
    Write("outside/sub/keep2.txt", "keep");
    Write("tree/own.txt", "own");
    ASSERT_TRUE(QDir(Dir.path()).mkpath("tree/sub"));
    ASSERT_TRUE(QFile::link(Path("outside"), Path("tree/folder-link")));
    ASSERT_TRUE(QFile::link(Path("outside/keep.txt"), Path("tree/sub/file-link")));
    ASSERT_TRUE(QFile::link(Path("nowhere"), Path("tree/dangling")));

    ClearFolderTree(Path("tree"), true);

    EXPECT_FALSE(QFileInfo::exists(Path("tree")));
    EXPECT_EQ(Read("outside/keep.txt"), "keep");
    EXPECT_EQ(Read("outside/sub/keep2.txt"), "keep");
    EXPECT_EQ(QDir(Path("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

TEST_F(FileUtilsTest, ClearFolderTreeWithoutANameTouchesNothing)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    Write("cwd-file", "x");
    ClearFolderTree("", true);
    EXPECT_TRUE(QFile::exists(Path("cwd-file")));
    QDir::setCurrent(before);
}

TEST_F(FileUtilsTest, PathParts)
{
    const struct {
        const char* path;
        const char* withoutExt;
        const char* subPath;
        const char* fileName;
    } cases[] = {
        {"/data/Rapoarte/report.fr3", "report", "/data/Rapoarte\\", "report.fr3"},
        {"a.b/c", "c", "a.b\\", "c"},
        {"x.y.z", "x.y", "", "x.y.z"},
        {".hidden", "", "", ".hidden"},
        {"sub/dir/file", "file", "sub/dir\\", "file"},
        {"C:\\Date\\x.cds", "x", "C:\\Date\\", "x.cds"},
        {"file", "file", "", "file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameWithoutExt(c.path), c.withoutExt) << c.path;
        EXPECT_EQ(SubPathOf(c.path), c.subPath) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.fileName) << c.path;
    }
}

TEST_F(FileUtilsTest, WriteAnsiTextWritesCodePageBytesAtThePosition)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    buffer.write("AB");
    WriteAnsiText(QString::fromUtf16(u"ș€\u4E2D"), buffer);
    WriteAnsiText("", buffer);
    EXPECT_EQ(buffer.data(), QByteArray("AB\xBA\x80?"));
}

TEST_F(FileUtilsTest, WriteTextFileRetryReplacesAppendsAndCaps)
{
    WriteTextFileRetry(QString::fromUtf16(u"Țară\r\n"), Path("log.txt"), true, 0); // append creates
    EXPECT_EQ(Read("log.txt"),
        QByteArray("\xDE"
                   "ar\xE3\r\n"));
    WriteTextFileRetry("2\r\n", Path("log.txt"), true, 0);
    EXPECT_EQ(Read("log.txt"),
        QByteArray("\xDE"
                   "ar\xE3\r\n2\r\n"));
    WriteTextFileRetry("new", Path("log.txt"), false, 0);
    EXPECT_EQ(Read("log.txt"), "new");

    Write("big.txt", QByteArray(2000, 'x'));
    WriteTextFileRetry("fresh", Path("big.txt"), true, 1000);
    EXPECT_EQ(Read("big.txt"), "fresh");
    Write("big.txt", QByteArray(2000, 'x'));
    WriteTextFileRetry("more", Path("big.txt"), true, 0);
    EXPECT_EQ(Read("big.txt").size(), 2004);
    WriteTextFileRetry("", Path("empty.txt"), false, 0);
    EXPECT_EQ(Read("empty.txt"), "");
}

TEST_F(FileUtilsTest, WriteTextFileRetryReplacesTheFileWhole)
{
    Write("cnc.txt", "old program");
    // A hard link keeps the old file: written through a temporary and renamed,
    // the old bytes are never touched in place.
    ASSERT_EQ(
        ::link(QFile::encodeName(Path("cnc.txt")).constData(), QFile::encodeName(Path("old.txt")).constData()), 0);
    const ino_t before = Inode(Path("cnc.txt"));
    WriteTextFileRetry("new program", Path("cnc.txt"), false, 0);
    EXPECT_EQ(Read("cnc.txt"), "new program");
    EXPECT_EQ(Read("old.txt"), "old program");
    EXPECT_NE(Inode(Path("cnc.txt")), before);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(FileUtilsTest, WriteTextFileRetryAppendsInPlaceKeepingOtherWriters)
{
    Write("shared.log", "a\n");
    QFile other(Path("shared.log")); // another instance's log handle
    ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Append));
    const ino_t before = Inode(Path("shared.log"));
    WriteTextFileRetry("b\n", Path("shared.log"), true, 0);
    ASSERT_EQ(other.write("c\n"), 2);
    ASSERT_TRUE(other.flush());
    EXPECT_EQ(Read("shared.log"), "a\nb\nc\n");
    EXPECT_EQ(Inode(Path("shared.log")), before);

    WriteTextFileRetry("d\n", Path("shared.log"), true, 4); // past its cap: starts again
    ASSERT_EQ(other.write("e\n"), 2);
    ASSERT_TRUE(other.flush());
    EXPECT_EQ(Read("shared.log"), "d\ne\n");
}

TEST_F(FileUtilsTest, WriteTextFileRetryTriesFourTimesOneSecondApart)
{
    FakeClock clock;
    // A folder where the file should be cannot be replaced.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("locked.txt"));
    EXPECT_THROW(WriteTextFileRetry("x", Path("locked.txt"), false, 0), EFCreateError);
    EXPECT_EQ(clock.Sleeps(), (std::vector<int> {1000, 1000, 1000}));

    // Freed after the second pause: the third attempt writes.
    FakeClock second;
    second.OnSleep = [&](int count) {
        if (count == 2)
            QDir(Dir.path()).rmdir("locked.txt");
    };
    WriteTextFileRetry("x", Path("locked.txt"), true, 0);
    EXPECT_EQ(second.Sleeps().size(), 2u);
    EXPECT_EQ(Read("locked.txt"), "x");
}

TEST_F(FileUtilsTest, WriteTextFileRetryWaitsInRealTime)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir("busy.txt"));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        QDir(Dir.path()).rmdir("busy.txt");
    });
    QElapsedTimer timer;
    timer.start();
    WriteTextFileRetry("x", Path("busy.txt"), false, 0);
    const qint64 elapsed = timer.elapsed();
    release.join();
    EXPECT_EQ(Read("busy.txt"), "x");
    EXPECT_GE(elapsed, 1000);
    EXPECT_LT(elapsed, 2500);
}

TEST_F(FileUtilsTest, ReadTextFileKeepsTheByteOrderMark)
{
    Write("bom.txt",
        "\xEF\xBB\xBF"
        "Plac\xC4\x83");
    const QString text = ReadTextFile(Path("bom.txt"), true);
    ASSERT_EQ(text.size(), 6);
    EXPECT_EQ(text.at(0), QChar(0xFEFF));
    EXPECT_EQ(text.mid(1), QString::fromUtf16(u"Plac\u0103"));
    EXPECT_EQ(ReadTextFile(Path("missing.txt"), false), "");
    EXPECT_THROW(ReadTextFile(Path("missing.txt"), true), EFOpenError);

    QFile file(Path("bom.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.seek(3);
    EXPECT_EQ(ReadStreamText(file), QString::fromUtf16(u"Plac\u0103"));
}

TEST_F(FileUtilsTest, OpenMemIniRetryPausesElevenTimesThenRaises)
{
    FakeClock clock;
    ASSERT_TRUE(QDir(Dir.path()).mkdir("locked.ini"));
    EXPECT_THROW(OpenMemIniRetry(Path("locked.ini")), EFOpenError);
    ASSERT_EQ(clock.Sleeps().size(), 11u);
    for (int pause : clock.Sleeps()) {
        EXPECT_GE(pause, 300);
        EXPECT_LE(pause, 599);
    }
    EXPECT_GE(clock.TotalSleptMs(), 3300);
    EXPECT_LE(clock.TotalSleptMs(), 6589);
}

TEST_F(FileUtilsTest, OpenMemIniRetryReadsOnceTheFileIsFree)
{
    FakeClock clock;
    ASSERT_TRUE(QDir(Dir.path()).mkdir("layout.ini"));
    clock.OnSleep = [&](int count) {
        if (count == 11) { // freed just before the unprotected last attempt
            QDir(Dir.path()).rmdir("layout.ini");
            Write("layout.ini", "[Form]\nLeft=5\n");
        }
    };
    const auto ini = OpenMemIniRetry(Path("layout.ini"));
    EXPECT_EQ(ini->ReadInteger("form", "left", 0), 5);

    const auto missing = OpenMemIniRetry(Path("new.ini")); // a missing file is an empty ini
    EXPECT_FALSE(missing->SectionExists("Form"));
    EXPECT_EQ(clock.Sleeps().size(), 11u);
}

TEST_F(FileUtilsTest, OpenMemIniRetryWaitsInRealTime)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir("busy.ini"));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QDir(Dir.path()).rmdir("busy.ini");
    });
    QElapsedTimer timer;
    timer.start();
    const auto ini = OpenMemIniRetry(Path("busy.ini"));
    const qint64 elapsed = timer.elapsed();
    release.join();
    EXPECT_NE(ini, nullptr);
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(elapsed, 2000);
}

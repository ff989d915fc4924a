/*
 * Exercises TFolderCache on real files in a temporary folder: files, string lists and tables are
 * read and saved either straight on disk or as members of an archive chosen with SetArhivaPXFile.
 * The tests change files behind the cache's back to see when it reads again, falls back to another
 * source or raises. What decides this is the file's modified time, the archive in use, and the
 * name and date a table remembers. Changes to an archive reach the disk when the cache is
 * destroyed, so the test that reads one back ends the cache first.
 */
#include "shared/folder/FolderCache.h"

#include "platform/errors/Exception.h"
#include "unit/archive/ArchiveTestFiles.h"
#include "unit/archive/ArhivaPXReference.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using namespace testing;

QByteArray Filled(int size, char c) { return QByteArray(size, c); }

// Both callbacks append to one list, so a comparison with it checks the order of openings and
// closings as well as their number.
struct RecordingManager : IGenericGestiuneContainere {
    QStringList calls;
    void ContainerOpened(const QString& name) override { calls << "opened " + name; }
    void ContainerClosed(const QString& name) override { calls << "closed " + name; }
};

// Google Test builds a new fixture for each test, so each one starts with an empty temporary
// folder that is deleted with the fixture.
class FolderCacheTest : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return Dir.filePath(relative); }
    // Ends in a slash because the expected error texts are made by putting a file name right
    // behind it.
    QString Folder() const { return Dir.path() + "/"; }

    // Lets exceptions from OpenFile pass through; the tests for missing files catch them around
    // this call.
    QByteArray Open(TFolderCache& cache, const QString& sub, const QString& name)
    {
        QByteArray data;
        cache.OpenFile(data, sub, name);
        return data;
    }

    QTemporaryDir Dir;
};

TEST_F(FolderCacheTest, FilesThatCannotBeWrittenAreNamedWithTheReasonInRomanian)
{
    WriteFile(Path("fisier"), "x");
    // Makes a folder that bears a table's name, so saving the table finds its place taken.
    ASSERT_TRUE(QDir(Dir.path()).mkpath("Date/tabel.cds"));
    TFolderCache cache(Folder(), "set", Folder(), nullptr);
    // One row for each way a save can fail: Lipsa was not created, Date/tabel.cds is a folder, and
    // fisier is a file where a folder is needed. The first row also shows that SaveFile does not
    // create a missing folder.
    const struct {
        const char* sub;
        const char* name;
        const char* reason;
    } cases[] = {
        {"Lipsa\\", "a.cds", "folderul nu exista"},
        {"Date\\", "tabel.cds", "in locul fisierului este un folder"},
        {"fisier\\", "a.cds", "in locul folderului este un fisier"},
    };
    for (const auto& c : cases) {
        // The message is expected with forward slashes even though the sub path is passed with a
        // backslash.
        const QString target = Folder() + QString::fromLatin1(c.sub).replace('\\', '/') + c.name;
        try {
            cache.SaveFile("date", c.sub, c.name, false);
            // A non-fatal failure, so the remaining rows still run.
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Fisierul \"" + target + "\" nu poate fi creat: " + c.reason + ".");
        }
    }
}

TEST_F(FolderCacheTest, SmallFilesAreCachedUntilTheirTimeChangesLargeOnesAreReadEveryTime)
{
    const QDateTime stamp(QDate(2025, 1, 2), QTime(3, 4, 5));
    // The two sizes lie on either side of the cache's size limit: 200000 bytes are kept in memory,
    // 300000 are not.
    WriteFile(Path("Date/small.cds"), Filled(200000, 'a'));
    WriteFile(Path("Date/large.cds"), Filled(300000, 'a'));
    SetModified(Path("Date/small.cds"), stamp);
    SetModified(Path("Date/large.cds"), stamp);
    TFolderCache cache(Folder(), "set", Folder(), nullptr);
    EXPECT_EQ(Open(cache, "Date\\", "small.cds"), Filled(200000, 'a'));
    EXPECT_EQ(Open(cache, "Date/", "large.cds"), Filled(300000, 'a'));

    // New content under the old time: only the large file is read again.
    WriteFile(Path("Date/small.cds"), Filled(200000, 'b'));
    WriteFile(Path("Date/large.cds"), Filled(300000, 'b'));
    // Writing gave the files a new time. Putting the old one back, with the length also unchanged,
    // leaves the cache nothing by which to notice the new content.
    SetModified(Path("Date/small.cds"), stamp);
    SetModified(Path("Date/large.cds"), stamp);
    EXPECT_EQ(Open(cache, "Date\\", "small.cds"), Filled(200000, 'a'));
    EXPECT_EQ(Open(cache, "Date\\", "large.cds"), Filled(300000, 'b'));

    // A new time reloads the small one.
    SetModified(Path("Date/small.cds"), stamp.addSecs(10));
    EXPECT_EQ(Open(cache, "Date\\", "small.cds"), Filled(200000, 'b'));
    EXPECT_DOUBLE_EQ(cache.GetFileDate("Date\\", "small.cds"), QDateTimeToDateTime(stamp.addSecs(10)));

    // Content held in memory must not hide that the file is gone: opening it raises, and its date
    // becomes 0.
    QFile::remove(Path("Date/small.cds"));
    try {
        Open(cache, "Date\\", "small.cds");
        FAIL() << "a missing file raises";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Folder() + "small.cds\r\nFile not found!");
    }
    EXPECT_EQ(cache.GetFileDate("Date\\", "small.cds"), 0);
}

TEST_F(FolderCacheTest, ArchiveMembersAreReadSavedAndReportedToTheManager)
{
    // The text member starts with a UTF-8 byte order mark and uses CRLF, which OpenStrings has to
    // strip and SaveStrings has to write again.
    WriteFile(Path("a.px17b"), RefArchive({{"Date\\", "t.cds", "table"}, {"", "s.txt", "\xEF\xBB\xBFone\r\ntwo\r\n"}}));
    // Declared outside the block because the cache still reports to it while being destroyed.
    RecordingManager manager;
    {
        TFolderCache cache(Folder(), "box", Folder(), &manager);
        QString message;
        EXPECT_EQ(cache.SetArhivaPXFile("a.px17b", 7, message), TTipEroareDeschidereArhivaPX::tefcNo);
        EXPECT_TRUE(cache.ArhivaPX_Active());
        EXPECT_EQ(cache.ArhivaPXFileName(), Path("a.px17b"));
        EXPECT_EQ(Open(cache, "Date/", "t.cds"), "table");
        QStringList lines;
        cache.OpenStrings(lines, "", "s.txt");
        EXPECT_EQ(lines, (QStringList {"one", "two"}));
        // The name is given without ".cds". With no sub path the table is found although it lies
        // in Date; an empty sub path means the root alone, so the third call fails.
        EXPECT_TRUE(cache.TableExists("t"));
        EXPECT_TRUE(cache.TableExists("Date\\", "t"));
        EXPECT_FALSE(cache.TableExists("", "t"));
        EXPECT_TRUE(cache.FileExistsInSubPath("Date/t.cds"));
        EXPECT_TRUE(cache.TestArhivaPX_CRC());
        EXPECT_TRUE(cache.TestArhivaPX_Complet(nullptr));
        EXPECT_DOUBLE_EQ(cache.DataCelMaiRecentFisier(), 45000.5);

        // The first save replaces a member, the second adds one. The reads that follow must see
        // both before the archive has been written to disk.
        cache.SaveFile("new table", "Date\\", "t.cds", false);
        cache.SaveFile("added", "Date\\", "u.cds", false);
        cache.SaveStrings({"x", "y"}, "", "s.txt");
        EXPECT_EQ(Open(cache, "Date\\", "t.cds"), "new table");
        EXPECT_EQ(Open(cache, "Date\\", "u.cds"), "added");
        // Renaming is refused inside an archive, and u.cds is still found under its old name after
        // the reload below.
        EXPECT_FALSE(cache.RenameFile("Date\\", "u.cds", "v.cds"));
        try {
            Open(cache, "Date\\", "missing.cds");
            FAIL() << "a missing member raises";
        } catch (const Exception& e) {
            // With an archive in use the message names the archive and the member's path in place
            // of the folder on disk.
            EXPECT_EQ(e.Message(), "a.px17b\\Date\\missing.cds\r\nFile not found!");
        }
    } // saved on destruction, being modified
    EXPECT_EQ(manager.calls, (QStringList {"opened box", "closed box"}));

    // Reads the file without the cache, which proves that the changes reached the disk.
    TArhivaPX reloaded(7);
    QString message;
    ASSERT_EQ(reloaded.LoadFromFile(Path("a.px17b"), message), TTipEroareDeschidereArhivaPX::tefcNo);
    QByteArray out;
    EXPECT_TRUE(reloaded.ExtractFile("Date", "u.cds", out));
    EXPECT_EQ(out, "added");
    EXPECT_TRUE(reloaded.ExtractFile("", "s.txt", out));
    // The byte order mark is back, and the last line has a line end too.
    EXPECT_EQ(out, "\xEF\xBB\xBFx\r\ny\r\n");
}

TEST_F(FolderCacheTest, AnArchiveReplacedByAnotherProcessIsFollowed)
{
    // Each source holds a t.cds with different content, so the bytes read tell which source the
    // cache used.
    WriteFile(Path("old.px17b"), RefArchive({{"", "t.cds", "old"}}));
    WriteFile(Path("new.px17b"), RefArchive({{"", "t.cds", "new"}}));
    WriteFile(Path("other.px17b"), RefArchive({{"", "t.cds", "other"}}));
    WriteFile(Path("t.cds"), "plain");
    TFolderCache cache(Folder(), "box", Folder(), nullptr);
    QString message;
    ASSERT_EQ(cache.SetArhivaPXFile("old.px17b", 7, message), TTipEroareDeschidereArhivaPX::tefcNo);
    EXPECT_EQ(Open(cache, "", "t.cds"), "old");

    // The cache must notice on the next read that its archive is gone, and then take the name
    // written in "currentDBFile".
    QFile::remove(Path("old.px17b"));
    WriteFile(Path("currentDBFile"), "other.px17b");
    EXPECT_EQ(Open(cache, "", "t.cds"), "other");
    EXPECT_EQ(cache.ArhivaPXFile(), "other.px17b");

    // Without "currentDBFile" the first archive of the folder is taken.
    QFile::remove(Path("other.px17b"));
    QFile::remove(Path("currentDBFile"));
    EXPECT_EQ(Open(cache, "", "t.cds"), "new");

    // A name that leaves the folder is not followed.
    WriteFile(Path("sub/evil.px17b"), RefArchive({{"", "t.cds", "evil"}}));
    WriteFile(Path("currentDBFile"), "sub/evil.px17b");
    // The path is rejected and the lookup goes on as if the marker file were absent, which gives
    // the first archive in the folder itself.
    EXPECT_EQ(TFolderCache::CurrentArchiveOf(Folder()), "new.px17b");
    QFile::remove(Path("currentDBFile"));

    // With no archive left the folder itself is used.
    QFile::remove(Path("new.px17b"));
    // sub/evil.px17b still exists here, so this also shows that the search for an archive does not
    // go into subfolders.
    EXPECT_EQ(Open(cache, "", "t.cds"), "plain");
    EXPECT_FALSE(cache.ArhivaPX_Active());
}

TEST_F(FolderCacheTest, UnusableArchivesLeaveThePlainFolder)
{
    WriteFile(Path("bad.px17b"), "not an archive");
    WriteFile(Path("t.cds"), "plain");
    RecordingManager manager;
    TFolderCache cache(Folder(), "box", Folder(), &manager);
    QString message;
    // A file that is no archive gives an error code and a message, and its name is not kept as the
    // current archive.
    EXPECT_EQ(cache.SetArhivaPXFile("bad.px17b", 7, message), TTipEroareDeschidereArhivaPX::tefcOther);
    EXPECT_EQ(message, "Nu este o arhiva Planexa.");
    EXPECT_TRUE(cache.ArhivaPXFile().isEmpty());
    // A missing archive, unlike a damaged one, is not reported as an error; the cache just goes on
    // with the plain folder.
    EXPECT_EQ(cache.SetArhivaPXFile("missing.px17b", 7, message), TTipEroareDeschidereArhivaPX::tefcNo);
    EXPECT_EQ(Open(cache, "", "t.cds"), "plain");
    // Two attempts without a usable archive leave two "closed" calls and no "opened" one, so a
    // manager must accept a close that has no matching open.
    EXPECT_EQ(manager.calls, (QStringList {"closed box", "closed box"}));
    // Without an archive, extraction counts 0 files and the completeness test is false; neither
    // raises.
    EXPECT_EQ(cache.ArhivaPX_ExtractAll(Path("out"), nullptr), 0);
    EXPECT_FALSE(cache.TestArhivaPX_Complet(nullptr));
}

TEST_F(FolderCacheTest, DiskListingsRenamesAndTheReloadMarker)
{
    WriteFile(Path("Date/a.cds"), "1");
    WriteFile(Path("Date/b.CDS"), "2");
    WriteFile(Path("Date/c.txt"), "3");
    WriteFile(Path("Date/Sub/d.cds"), "4");
    WriteFile(Path("Date/Sub/Deep/e.cds"), "5");
    // The extension .cdsx begins like .cds and must not be taken for it.
    WriteFile(Path("Date/Sub/f.cdsx"), "6");
    TFolderCache cache(Folder(), "box", Folder(), nullptr);
    // Paths are relative to the folder asked for and use backslashes. A folder's subfolders come
    // before its own files, and the extension is compared without regard to case.
    EXPECT_EQ(cache.GetFilesWithExtensionRecursive("Date\\", ".cds"),
        (QStringList {"Sub\\Deep\\e.cds", "Sub\\d.cds", "a.cds", "b.CDS"}));
    EXPECT_EQ(cache.GetFilesWithExtensionRecursive("Missing\\", ".cds"), QStringList());
    EXPECT_EQ(cache.GetFilesWithExtension("Date\\", ".cds"), (QStringList {"a.cds", "b.CDS"}));
    EXPECT_EQ(cache.GetFilesWithPrefix("Date\\", "c"), (QStringList {"c.txt"}));

    EXPECT_TRUE(cache.RenameFile("Date\\", "c.txt", "g.txt"));
    EXPECT_EQ(ReadFile(Path("Date/g.txt")), "3");
    cache.DeleteFile("Date\\", "g.txt");
    EXPECT_FALSE(QFileInfo::exists(Path("Date/g.txt")));

    EXPECT_FALSE(cache.ArhivaMarcataCuReloadBD());
    // The marker is empty: its existence is what counts.
    WriteFile(Path("ReloadDB"), "");
    EXPECT_TRUE(cache.ArhivaMarcataCuReloadBD());
    cache.StergeMarcajReloadBD();
    EXPECT_FALSE(cache.ArhivaMarcataCuReloadBD());
}

} // namespace
} // namespace vitralo

#include "shared/data/KVClientDataSet.h"

namespace vitralo {
namespace {

// Builds a table in memory and returns its saved form, ready to be written as a file or an archive
// member. The fields have to be defined before CreateDataSet.
QByteArray TableBytes(const QStringList& names, bool withCurrencyFields = false)
{
    TKVClientDataSet table;
    table.FieldDefs().Add("Nume", ftWideString, 20);
    if (withCurrencyFields) {
        // These two stay unset in the records, since the currency test depends on the fields being
        // there and not on their values.
        table.FieldDefs().Add("Ordine", ftInteger);
        table.FieldDefs().Add("Valoare", ftWideString, 10);
    }
    table.CreateDataSet();
    for (const QString& name : names) {
        table.Append();
        table.FieldByName("Nume").SetAsString(name);
        table.Post();
    }
    return table.SaveToBytes();
}

// Moves the table's cursor to the end; the caller's position is not restored.
QStringList Names(TKVClientDataSet& table)
{
    QStringList names;
    for (table.First(); !table.Eof(); table.Next())
        names << table.FieldByName("Nume").AsString();
    return names;
}

TEST_F(FolderCacheTest, TablesOpenOnceAndSaveBackInAFolderOrAnArchive)
{
    // The same steps run on both kinds of storage, so the two must behave alike.
    for (bool inArchive : {false, true}) {
        SCOPED_TRACE(inArchive ? "archive" : "folder");
        // A new folder for each pass keeps the plain T.cds of the first from being found in the
        // second.
        QTemporaryDir here;
        const QString folder = here.path() + "/";
        TFolderCache cache(folder, "box", folder, nullptr);
        if (inArchive) {
            WriteFile(folder + "d.px17b", RefArchive({{"Date\\", "T.cds", TableBytes({"a", "b"})}}));
            QString message;
            ASSERT_EQ(cache.SetArhivaPXFile("d.px17b", 7, message), TTipEroareDeschidereArhivaPX::tefcNo);
        } else {
            WriteFile(folder + "Date/T.cds", TableBytes({"a", "b"}));
        }
        TKVClientDataSet table;
        cache.OpenTable(table, "Date\\", inArchive ? "t.cds" : "T.cds", false); // members ignore case
        EXPECT_EQ(Names(table), (QStringList {"a", "b"}));
        EXPECT_EQ(table.Cache_SubPath(), "Date\\");
        // In the archive pass the table was opened as "t.cds" but remembers the spelling of the
        // member.
        EXPECT_EQ(table.Cache_FileName(), "T.cds");
        EXPECT_FALSE(cache.FileChangedFromLastOpen(table));

        // An unchanged table is not loaded again: the unsaved record stays.
        table.Append();
        table.FieldByName("Nume").SetAsString("c");
        table.Post();
        // "Date/" and "Date\\" count as the same place; otherwise this would load the table anew
        // and lose "c".
        cache.OpenTable(table, "Date/", "T.cds", false);
        EXPECT_EQ(Names(table), (QStringList {"a", "b", "c"}));

        // Names left the cursor at the last record, so this edits "c".
        table.Edit();
        table.FieldByName("Nume").SetAsString("c2");
        cache.SaveTable(table); // posts the pending edit
        EXPECT_EQ(table.State(), dsBrowse);
        if (!inArchive) // the clock of the file system may not have moved yet
            SetModified(folder + "Date/T.cds", QDateTime::currentDateTime().addSecs(5));
        // In the archive pass nothing but SaveTable has touched the member, so a table's own save
        // also counts as a change.
        EXPECT_TRUE(cache.FileChangedFromLastOpen(table)); // the file has a new date now
        // A second table has to load its data, so it shows what was saved and not what the first
        // holds in memory.
        TKVClientDataSet other;
        cache.OpenTable(other, "Date\\", "T.cds", false);
        EXPECT_EQ(Names(other), (QStringList {"a", "b", "c2"}));

        EXPECT_THROW(cache.CreateCDSForTable("T.cds"), Exception); // the root holds none
    }
}

TEST_F(FolderCacheTest, MissingAndDamagedTablesRaiseOrCloseAsAsked)
{
    // The archive lies in the folder from the start but is not used until SetArhivaPXFile, so the
    // first half works on plain files.
    WriteFile(Path("d.px17b"), RefArchive({{"", "bad.cds", "not a table"}}));
    TFolderCache cache(Folder(), "box", Folder(), nullptr);
    TKVClientDataSet table;
    try {
        cache.OpenTable(table, "none.cds", false);
        FAIL() << "a missing table raises";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Folder() + "none.cds\r\nFile not found!");
    }
    // The last argument chooses between raising and leaving the table closed when the file is
    // missing.
    cache.OpenTable(table, "none.cds", true);
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.Cache_FileName(), Folder() + "none.cds");
    EXPECT_THROW(cache.CreateCDSForTable("none.cds"), Exception);

    QString message;
    ASSERT_EQ(cache.SetArhivaPXFile("d.px17b", 7, message), TTipEroareDeschidereArhivaPX::tefcNo);
    try {
        cache.OpenTable(table, "none.cds", false);
        FAIL() << "a missing member raises";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "d.px17b/none.cds\r\nFile not found!");
    }
    // SetTable gives the table its name without reading anything, so a missing member does not
    // raise.
    cache.SetTable(table, "none.cds");
    EXPECT_EQ(table.Cache_FileName(), "none.cds");
    try {
        cache.OpenTable(table, "bad.cds", false);
        FAIL() << "a damaged table raises";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("Error loading bad.cds: ")) << e.what();
    }
    // After a failed load the table has no file date, and the damage is recorded on the archive as
    // a whole.
    EXPECT_EQ(table.Cache_FileDate(), 0);
    EXPECT_TRUE(cache.ArhivaPX()->BazaDefecta());
}

TEST_F(FolderCacheTest, TheLocalCurrencyTableLivesInTheRootFolder)
{
    WriteFile(Path("set/Valuta.cds"), TableBytes({"lei"}, true));
    // Its one purpose is to make the root folder exist.
    WriteFile(Path("root/keep"), "");
    TFolderCache cache(Path("set"), "box", Path("root"), nullptr);
    cache.SetValutaLocal(true);
    TKVClientDataSet table;
    // The root has no Valuta.cds yet, so the set's table is opened and a copy appears in the root.
    cache.OpenTableValuta(table, "Valuta.cds");
    EXPECT_EQ(Names(table), (QStringList {"lei"}));
    EXPECT_TRUE(QFileInfo::exists(Path("root/Valuta.cds")));

    // A local copy without the currency fields is replaced by the set's table.
    WriteFile(Path("root/Valuta.cds"), TableBytes({"old"}));
    cache.OpenTableValuta(table, "Valuta.cds");
    EXPECT_EQ(Names(table), (QStringList {"lei"}));

    cache.SetValutaAscunsa(true); // hidden: the set's own table
    // Hiding wins over the earlier SetValutaLocal(true).
    EXPECT_FALSE(cache.ValutaLocala());
    cache.OpenTableValuta(table, "Valuta.cds");
    EXPECT_EQ(table.Cache_FileName(), "Valuta.cds");
}

} // namespace
} // namespace vitralo

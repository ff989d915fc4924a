#include "shared/sql/SetariDateCDS.h"
#include "support/FakeClock.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

struct Dialog {
    QString text;
    TMsgIcon icon;
};

class SettingsFile : public ::testing::Test {
protected:
    QString Path() const { return FolderDir.path() + "/sub/Setari.cds"; }
    TPXEngMessageDlgProc Recorder()
    {
        return [this](const QString& text, TMsgIcon icon, TMsgButtons, std::function<void()>) {
            Dialogs.push_back({text, icon});
        };
    }
    void Damage()
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a settings table");
    }

    FakeClock Clock;
    QTemporaryDir FolderDir;
    std::vector<Dialog> Dialogs;
};

TEST_F(SettingsFile, MissingFileIsCreatedAndValuesSurviveASave)
{
    {
        TSetariDateCDS settings(Path(), false, true, {}, Recorder());
        EXPECT_TRUE(settings.swInitializat());
        EXPECT_TRUE(QFile::exists(Path()));
        EXPECT_EQ(settings.ReadValStr("A", "B", "implicit"), "implicit");
        settings.WriteValStr("A", "B", "text");
        settings.WriteValInt("A", "N", 42);
        settings.WriteValBool("A", "F", true);
        settings.WriteValFloat("A", "X", 2.5);
        settings.WriteValBlob("A", "Blob", QByteArray("\x00\x7f", 2));
    } // saved when destroyed
    TSetariDateCDS settings(Path(), false, false);
    EXPECT_EQ(settings.ReadValStr("A", "B", ""), "text");
    EXPECT_EQ(settings.ReadValInt("A", "N", 0), 42);
    EXPECT_TRUE(settings.ReadValBool("A", "F", false));
    EXPECT_DOUBLE_EQ(settings.ReadValFloat("A", "X", 0), 2.5);
    EXPECT_EQ(settings.ReadValBlobAsBytes("A", "Blob", {}), QByteArray("\x00\x7f", 2));
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(SettingsFile, BlockedSavingKeepsTheFileAsItWas)
{
    {
        TSetariDateCDS settings(Path(), false, true);
        settings.SetSalvareSetariBlocata(true);
        settings.WriteValInt("A", "N", 1);
        settings.SalveazaSetari();
    }
    TSetariDateCDS settings(Path(), false, false);
    EXPECT_EQ(settings.ReadValInt("A", "N", -1), -1);
}

TEST_F(SettingsFile, DamagedFileWithoutRecreateLeavesTheStoreUnusable)
{
    QDir().mkpath(FolderDir.path() + "/sub");
    Damage();
    TSetariDateCDS settings(Path(), false, true, {}, Recorder());
    EXPECT_FALSE(settings.swInitializat());
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].text, "The file \"" + Path() + "\" is damaged!\r\nYou must reload database.");
    EXPECT_EQ(Dialogs[0].icon, TMsgIcon::Error);
    EXPECT_EQ(settings.ReadValInt("A", "N", 7), 7);
    settings.WriteValInt("A", "N", 1); // does nothing
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a settings table");
}

TEST_F(SettingsFile, DamagedFileWithRecreateStartsAfresh)
{
    QDir().mkpath(FolderDir.path() + "/sub");
    Damage();
    TSetariDateCDS settings(Path(), true, true, {}, Recorder());
    EXPECT_TRUE(settings.swInitializat());
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].text,
        "The file \"" + Path() + "\" is damaged!\r\nThe file will be recreated and the data will be lost.");
    EXPECT_EQ(Dialogs[0].icon, TMsgIcon::Warning);
    settings.WriteValInt("A", "N", 3);
    EXPECT_EQ(settings.ReadValInt("A", "N", 0), 3);
}

TEST_F(SettingsFile, NamesAreRenamedDuplicatedAndDeletedByPrefix)
{
    TSetariDateCDS settings(Path(), false, true);
    settings.WriteValInt("Grid", "Col.Latime", 80);
    settings.WriteValInt("Grid", "Col.Ordine", 2);
    settings.WriteValInt("Alta", "Col.Latime", 5);
    settings.SchimbaDenumire("Grid", "Col.Ordine", "Col.Pozitie");
    EXPECT_EQ(settings.ReadValInt("Grid", "Col.Ordine", -1), -1);
    EXPECT_EQ(settings.ReadValInt("Grid", "Col.Pozitie", -1), 2);
    settings.DubleazaDenumire("Grid", "Col.Latime", "Col.Latime2");
    settings.SalveazaSetari(); // posts the copy left in insert state
    EXPECT_EQ(settings.ReadValInt("Grid", "Col.Latime", -1), 80);
    EXPECT_EQ(settings.ReadValInt("Grid", "Col.Latime2", -1), 80);
    settings.DeleteVals("GRID", "col.lat");
    EXPECT_EQ(settings.ReadValInt("Grid", "Col.Latime", -1), -1);
    EXPECT_EQ(settings.ReadValInt("Grid", "Col.Latime2", -1), -1);
    EXPECT_EQ(settings.ReadValInt("Grid", "Col.Pozitie", -1), 2);
    EXPECT_EQ(settings.ReadValInt("Alta", "Col.Latime", -1), 5);
    settings.DeleteVal("Grid", "Col.Pozitie");
    EXPECT_EQ(settings.ReadValInt("Grid", "Col.Pozitie", -1), -1);
}

TEST(SettingsStream, EmptyStreamStartsAfreshAndSavingCutsTheStream)
{
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    {
        TSetariDateCDS settings(stream, false);
        settings.WriteValStr("A", "B", QString(500, 'x'));
        settings.SalveazaSetari();
    }
    const qint64 longSize = stream.size();
    {
        TSetariDateCDS settings(stream, false);
        EXPECT_EQ(settings.ReadValStr("A", "B", ""), QString(500, 'x'));
        settings.WriteValStr("A", "B", "y");
    } // saved when destroyed, shorter than before
    EXPECT_LT(stream.size(), longSize);
    TSetariDateCDS settings(stream, false);
    EXPECT_EQ(settings.ReadValStr("A", "B", ""), "y");
}

TEST(SettingsStream, UnreadableStreamRaisesUnlessErrorsAreIgnored)
{
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    stream.write("garbage");
    EXPECT_ANY_THROW(TSetariDateCDS(stream, false));
    TSetariDateCDS settings(stream, true);
    EXPECT_TRUE(settings.swInitializat());
    EXPECT_EQ(settings.ReadValInt("A", "B", 9), 9);
}

} // namespace

#include "shared/folder/FolderCache.h"

namespace {

class SettingsFolderCache : public SettingsFile {
protected:
    QString Folder() const { return FolderDir.path() + "/"; }
};

TEST_F(SettingsFolderCache, TableIsCreatedInTheCacheAndReadBack)
{
    {
        TFolderCache cache(Folder(), "set", Folder(), nullptr);
        TSetariDateCDS settings(cache, "Setari.cds", false, true, {}, Recorder());
        EXPECT_TRUE(settings.swInitializat());
        EXPECT_TRUE(cache.FileExists2("Setari.cds"));
        settings.WriteValStr("A", "B", "din cache");
    } // saved through the cache when destroyed
    TFolderCache cache(Folder(), "set", Folder(), nullptr);
    TSetariDateCDS settings(cache, "Setari.cds", false, false);
    EXPECT_EQ(settings.ReadValStr("A", "B", ""), "din cache");
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(SettingsFolderCache, DamagedTableIsKeptWithoutRecreateAndReplacedWithIt)
{
    QFile file(Folder() + "Setari.cds");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("broken");
    file.close();
    {
        TFolderCache cache(Folder(), "set", Folder(), nullptr);
        TSetariDateCDS settings(cache, "Setari.cds", false, true, {}, Recorder());
        EXPECT_FALSE(settings.swInitializat());
        ASSERT_FALSE(Dialogs.empty());
        EXPECT_EQ(Dialogs[0].text, "The \"Setari.cds\" file is damaged!");
        EXPECT_TRUE(QFile::exists(Folder() + "Setari.cds"));
    }
    Dialogs.clear();
    TFolderCache cache(Folder(), "set", Folder(), nullptr);
    TSetariDateCDS settings(cache, "Setari.cds", true, true, {}, Recorder());
    EXPECT_TRUE(settings.swInitializat());
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].text,
        "The \"Setari.cds\" file is damaged!\r\nThe file will be recreated and the data will be lost.");
    settings.WriteValInt("A", "N", 5);
    EXPECT_EQ(settings.ReadValInt("A", "N", 0), 5);
}

} // namespace

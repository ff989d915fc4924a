#include "datamodel/archive/SchimbDosare.h"
#include "sqlite/archive/DiscDeTest.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vitralo::testing {
namespace {

const QStringList Nume = {"Date", "Optimizari", "ComExecutate"};

// Every file below the folder with its content; folders as "name/".
std::map<QString, QByteArray> Continut(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        QFile file(path);
        if (it.fileInfo().isDir())
            files[name + "/"] = {};
        else if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

// A data root with old data (no "ComExecutate" yet) and an archive
// extracted beside it, as a restore has them just before the swap.
struct StareRestaurare {
    StareRestaurare()
    {
        EXPECT_TRUE(Folder.isValid());
        Write(Root("Date/vitralo.sqlite"), "old database");
        Write(Root("Date/Setari.ini"), "old settings");
        Write(Root("Optimizari/1.opt"), "old plan");
        Write(Root("Local.INI"), "connection");
        Write(Root("Rapoarte/a.fr3"), "not in an archive");
        Vechi = Continut(Root());
        Vechi["ComExecutate/"] = {}; // made empty so that a swap can be told from an untouched folder
        Dosare = TDosareRestaurare::Noi(Root());
        Write(Dosare.Nou + "/Date/vitralo.sqlite", "new database");
        Write(Dosare.Nou + "/ComExecutate/9.txt", "new executed");
    }

    QString Root(const QString& relative = {}) const { return QDir(Folder.path()).filePath(relative); }
    // The data root as a user sees it: the working folders left out.
    std::map<QString, QByteArray> Date() const
    {
        std::map<QString, QByteArray> files = Continut(Root());
        std::erase_if(files, [](const auto& file) { return file.first.startsWith('.'); });
        return files;
    }
    QStringList Lucru() const
    {
        return QDir(Root()).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Every old file is still on disk: in the data root or set aside.
    bool VechiPastrate() const
    {
        const std::map<QString, QByteArray> root = Continut(Root());
        const std::map<QString, QByteArray> pusDeoparte = Continut(Dosare.Vechi);
        for (const auto& [name, bytes] : Vechi) {
            const auto inRoot = root.find(name);
            const auto aside = pusDeoparte.find(name);
            if (!(inRoot != root.end() && inRoot->second == bytes) &&
                !(aside != pusDeoparte.end() && aside->second == bytes) && !name.endsWith('/'))
                return false;
        }
        return true;
    }

    QTemporaryDir Folder;
    std::map<QString, QByteArray> Vechi;
    TDosareRestaurare Dosare;
};

void RecupereazaCuDiscBun(const StareRestaurare& stare)
{
    const TDiscArhiva disc;
    RecupereazaRestaurareIntrerupta(stare.Root(), Nume, disc);
}

TEST(SchimbDosare, CompleteSwapLeavesTheNewFoldersOnly)
{
    StareRestaurare stare;
    const DiscDeTest disc;
    SchimbaDosarele(stare.Dosare, Nume, disc);
    std::map<QString, QByteArray> date = stare.Date();
    EXPECT_EQ(date["Date/vitralo.sqlite"], "new database");
    EXPECT_EQ(date.count("Date/Setari.ini"), 0U);
    EXPECT_EQ(date["ComExecutate/9.txt"], "new executed");
    EXPECT_EQ(date.count("Optimizari/1.opt"), 0U);
    EXPECT_EQ(date.count("Optimizari/"), 1U) << "an empty folder where the archive has none";
    EXPECT_EQ(date["Local.INI"], "connection");
    EXPECT_EQ(date["Rapoarte/a.fr3"], "not in an archive");
    EXPECT_TRUE(stare.Lucru().isEmpty()) << stare.Lucru().join(' ').toStdString();
    EXPECT_EQ(disc.Apeluri, 7) << "two renames per folder and the one that completes the swap";

    // A later start finds nothing to undo.
    RecupereazaCuDiscBun(stare);
    EXPECT_EQ(stare.Date(), date);
}

TEST(SchimbDosare, FailedRenameIsUndoneAtEveryStep)
{
    for (int esec = 1; esec <= 7; ++esec) {
        SCOPED_TRACE(esec);
        StareRestaurare stare;
        DiscDeTest disc;
        disc.EsuatDeLa = disc.EsuatPanaLa = esec;
        try {
            SchimbaDosarele(stare.Dosare, Nume, disc);
            ADD_FAILURE() << "a failed rename is reported";
        } catch (const ERestaurareNeterminata&) {
            ADD_FAILURE() << "the undo had no failure";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().endsWith("Datele actuale au rămas neschimbate.")) << error.what();
        }
        EXPECT_EQ(stare.Date(), stare.Vechi);
        EXPECT_TRUE(stare.Lucru().isEmpty()) << stare.Lucru().join(' ').toStdString();
    }
}

TEST(SchimbDosare, FailedUndoDeletesNothingAndTheNextStartPutsTheOldDataBack)
{
    // From the second rename on every rename fails, the undo's too.
    for (int esec = 2; esec <= 7; ++esec) {
        SCOPED_TRACE(esec);
        StareRestaurare stare;
        DiscDeTest disc;
        disc.EsuatDeLa = esec;
        try {
            SchimbaDosarele(stare.Dosare, Nume, disc);
            ADD_FAILURE() << "a failed rename is reported";
        } catch (const ERestaurareNeterminata& error) {
            EXPECT_EQ(error.Vechi(), stare.Dosare.Vechi);
            EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(stare.Dosare.Vechi))) << error.what();
        }
        EXPECT_TRUE(stare.VechiPastrate());

        // A start that still cannot rename keeps everything as it is.
        const std::map<QString, QByteArray> blocat = Continut(stare.Root());
        DiscDeTest stricat;
        stricat.EsuatDeLa = 1;
        EXPECT_THROW(RecupereazaRestaurareIntrerupta(stare.Root(), Nume, stricat), ERestaurareNeterminata);
        EXPECT_EQ(Continut(stare.Root()), blocat);

        RecupereazaCuDiscBun(stare);
        EXPECT_EQ(stare.Date(), stare.Vechi);
        EXPECT_TRUE(stare.Lucru().isEmpty()) << stare.Lucru().join(' ').toStdString();
    }
}

TEST(SchimbDosare, SwapKilledAtAnyRenameIsUndoneAtTheNextStart)
{
    for (int oprire = 1; oprire <= 7; ++oprire) {
        SCOPED_TRACE(oprire);
        StareRestaurare stare;
        DiscDeTest disc;
        disc.OpritLa = oprire;
        EXPECT_THROW(SchimbaDosarele(stare.Dosare, Nume, disc), DiscDeTest::Oprire);
        RecupereazaCuDiscBun(stare);
        EXPECT_EQ(stare.Date(), stare.Vechi);
        EXPECT_TRUE(stare.Lucru().isEmpty()) << stare.Lucru().join(' ').toStdString();
    }
}

TEST(SchimbDosare, StartDeletesLeftoversButNeverThroughALink)
{
    StareRestaurare stare;
    QTemporaryDir afara;
    Write(afara.filePath("keep.txt"), "outside the data root");
    Write(stare.Root(".restaurare-0a1b/vechi/Date/vitralo.sqlite"), "old data of a finished restore");
    Write(stare.Root(".copie-baza-Ab12Cd.sqlite"), "copy of a backup that was killed");
    ASSERT_TRUE(QFile::link(afara.path(), stare.Root(".restaurare-link")));

    RecupereazaCuDiscBun(stare);

    EXPECT_TRUE(stare.Lucru().isEmpty()) << stare.Lucru().join(' ').toStdString();
    EXPECT_EQ(Continut(afara.path())["keep.txt"], "outside the data root");
    std::map<QString, QByteArray> asteptat = stare.Vechi;
    asteptat.erase("ComExecutate/");
    EXPECT_EQ(stare.Date(), asteptat) << "the live data is not touched";
}

} // namespace
} // namespace vitralo::testing

// File errors reach the user in Romanian, naming the file and why, whatever
// the system's own language; the reason is read from the file system.
#include "platform/files/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace vitralo::testing {
namespace {

void MakeEmptyFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(FileErrorText, TheReasonIsReadFromTheFileSystem)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkdir("dosar"));
    MakeEmptyFile(root.filePath("fisier.txt"));
    const struct {
        TFileAction action;
        const char* path;
        const char* reason;
    } cases[] = {
        {TFileAction::Open, "lipsa.cds", "fisierul nu exista"},
        {TFileAction::Open, "lipsa/lipsa.cds", "folderul nu exista"},
        {TFileAction::Open, "dosar", "in locul fisierului este un folder"},
        {TFileAction::Read, "dosar", "in locul fisierului este un folder"},
        {TFileAction::Create, "lipsa/raport.pdf", "folderul nu exista"},
        {TFileAction::Create, "dosar", "in locul fisierului este un folder"},
        {TFileAction::Create, "fisier.txt/raport.pdf", "in locul folderului este un fisier"},
        {TFileAction::Open, "fisier.txt/a/b.cds", "in locul folderului este un fisier"},
        {TFileAction::Delete, "lipsa.cds", "fisierul nu exista"},
        {TFileAction::CreateFolder, "fisier.txt", "in locul lui este un fisier"},
        {TFileAction::CreateFolder, "fisier.txt/sub", "in locul folderului este un fisier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = root.filePath(QString::fromLatin1(c.path));
        EXPECT_EQ(FileStateReason(path, c.action), QString::fromLatin1(c.reason));
        // What the file system shows comes before what the caller guessed.
        EXPECT_EQ(FileErrorReason(path, c.action, QFileDevice::WriteError, ENOSPC), QString::fromLatin1(c.reason));
    }
    // Nothing wrong in sight: an existing file, a file that may be made.
    EXPECT_EQ(FileStateReason(root.filePath("fisier.txt"), TFileAction::Open), QString());
    EXPECT_EQ(FileStateReason(root.filePath("nou.pdf"), TFileAction::Create), QString());
    EXPECT_EQ(FileStateReason(root.filePath("dosar/nou/mai/jos"), TFileAction::CreateFolder), QString());
}

TEST(FileErrorText, WithoutAReasonInSightTheSystemsOrQtsWordIsTranslated)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("plin.cds");
    MakeEmptyFile(file);
    EXPECT_EQ(FileErrorReason(file, TFileAction::Write, QFileDevice::WriteError, ENOSPC), "discul este plin");
    EXPECT_EQ(FileErrorReason(file, TFileAction::Write, QFileDevice::WriteError), "scrierea a esuat");
    EXPECT_EQ(FileErrorReason(file, TFileAction::Read, QFileDevice::ReadError), "citirea a esuat");
    EXPECT_EQ(FileErrorReason(file, TFileAction::Open, QFileDevice::OpenError), "sistemul nu permite citirea");
    EXPECT_EQ(FileErrorReason(file, TFileAction::Create, QFileDevice::OpenError), "sistemul nu permite scrierea");
    const struct {
        int error;
        const char* reason;
    } system[] = {
        {ENOENT, "fisierul sau folderul nu exista"},
        {EACCES, "acces interzis"},
        {EPERM, "acces interzis"},
        {EROFS, "discul este protejat la scriere"},
        {EDQUOT, "spatiul permis pe disc s-a terminat"},
        {ENAMETOOLONG, "numele este prea lung"},
        {EMFILE, "sunt prea multe fisiere deschise"},
        {EBUSY, "fisierul este folosit de alt program"},
        {EIO, "eroare de citire sau scriere pe disc"},
        {EISDIR, "in locul fisierului este un folder"},
        {ENOTDIR, "in locul folderului este un fisier"},
        {9999, "eroare de sistem 9999"},
    };
    for (const auto& c : system)
        EXPECT_EQ(SystemErrorReason(c.error), QString::fromLatin1(c.reason)) << c.error;
}

TEST(FileErrorText, MessagesNameTheFileAndWhatFailed)
{
    const QString name = QStringLiteral("/date/Comanda 12.cds");
    const struct {
        TFileAction action;
        const char* message;
    } cases[] = {
        {TFileAction::Open, "Fisierul \"/date/Comanda 12.cds\" nu poate fi deschis: motiv."},
        {TFileAction::Read, "Fisierul \"/date/Comanda 12.cds\" nu poate fi citit: motiv."},
        {TFileAction::Create, "Fisierul \"/date/Comanda 12.cds\" nu poate fi creat: motiv."},
        {TFileAction::Write, "Fisierul \"/date/Comanda 12.cds\" nu poate fi scris: motiv."},
        {TFileAction::Delete, "Fisierul \"/date/Comanda 12.cds\" nu poate fi sters: motiv."},
        {TFileAction::CreateFolder, "Folderul \"/date/Comanda 12.cds\" nu poate fi creat: motiv."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorMessage(c.action, name, "motiv"), QString::fromUtf8(c.message));

    // A file object that failed gives its own name and reason.
    QTemporaryDir dir;
    QSaveFile missing(QDir(dir.path()).filePath("lipsa/raport.pdf"));
    ASSERT_FALSE(missing.open(QIODevice::WriteOnly));
    EXPECT_EQ(FileErrorMessage(TFileAction::Create, missing),
        "Fisierul \"" + missing.fileName() + "\" nu poate fi creat: folderul nu exista.");
}

} // namespace vitralo::testing

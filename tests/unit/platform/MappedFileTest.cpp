#include "platform/files/MappedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vitralo::testing {
namespace {

QString Written(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The message a path is refused with, by the reader or by the check alone;
// empty when it is accepted.
QString Refusal(const QString& path, bool mapped)
{
    try {
        if (mapped)
            TMappedFile file(path);
        else
            CheckRegularFile(path);
    } catch (const EFileReadError& error) {
        return error.Message();
    }
    return {};
}

} // namespace

TEST(MappedFile, RegularFilesAreMappedWhole)
{
    QTemporaryDir dir;
    const QByteArray bytes("VitraloRecords\0 01", 18);
    const QString path = Written(dir, "comanda.vlr", bytes);
    ASSERT_TRUE(QFile::link(path, dir.filePath("legatura.vlr")));
    EXPECT_EQ(TMappedFile(path).Bytes(), bytes);
    EXPECT_EQ(TMappedFile(dir.filePath("legatura.vlr")).Bytes(), bytes); // links are followed
    EXPECT_TRUE(TMappedFile(Written(dir, "gol.vlr", {})).Bytes().isEmpty());
    EXPECT_EQ(Refusal(path, false), QString());
}

TEST(MappedFile, AFileCutByAnotherProgramWhileItIsReadNeverEndsTheProcess)
{
    QTemporaryDir dir;
    const QByteArray bytes(256 * 1024, 'v');
    const QString path = Written(dir, "comanda.vlr", bytes);
    const TMappedFile file(path);
    // The program that writes the file starts it again.
    ASSERT_TRUE(QFile::resize(path, 0));
    EXPECT_EQ(file.Bytes(), bytes) << "the bytes are those of the file as it was opened";
}

TEST(MappedFile, AnythingButARegularFileIsRefusedWithoutBlocking)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.vlr");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("dosar.cds"));
    // Nobody writes to the FIFO: opening it for a plain read would wait forever.
    for (const QString& path : {fifo, dir.filePath("dosar.cds"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        for (const bool mapped : {true, false})
            EXPECT_EQ(Refusal(path, mapped),
                "\"" + path +
                    "\" nu este un fisier obisnuit (este un dosar, un FIFO sau un dispozitiv) si nu poate fi citit.");
    }
}

TEST(MappedFile, AMissingFileIsNamedWithTheReasonInRomanian)
{
    QTemporaryDir dir;
    Written(dir, "comanda.vlr", "x");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"lipsa.cds", "fisierul nu exista"},
        {"lipsa/lipsa.cds", "folderul nu exista"},
        {"comanda.vlr/lipsa.cds", "in locul folderului este un fisier"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        for (const bool mapped : {true, false})
            EXPECT_EQ(Refusal(path, mapped),
                "Fisierul \"" + path + "\" nu poate fi deschis: " + QString::fromLatin1(c.reason) + ".")
                << c.name << mapped;
    }
}

TEST(MappedFile, IsRegularFileFollowsLinksAndRefusesTheRest)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const QString regular = Written(folder, "DimGeamOpti.cds", {});
    ASSERT_TRUE(QFile::link(regular, dir.filePath("link.cds")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone.cds"), dir.filePath("broken.cds")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.cds")).constData(), 0600), 0);
    ASSERT_TRUE(dir.mkdir("folder.cds"));

    const std::pair<const char*, bool> cases[] = {{"DimGeamOpti.cds", true}, {"link.cds", true}, {"broken.cds", false},
        {"fifo.cds", false}, {"folder.cds", false}, {"missing.cds", false}};
    for (const auto& [name, regularFile] : cases)
        EXPECT_EQ(IsRegularFile(dir.filePath(name)), regularFile) << name;
    EXPECT_FALSE(IsRegularFile("/dev/null"));
}

} // namespace vitralo::testing

#include "updater/UpdateFiles.h"
#include "updater/UpdateError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

uint16_t SumaOf(const QByteArray& bytes)
{
    TSumaControl suma;
    suma.Adauga(bytes);
    return suma.Valoare();
}

} // namespace

TEST(UpdateFiles, CheckSumXorsLittleEndianWordsAndAnOddLastByte)
{
    EXPECT_EQ(SumaOf(""), 0);
    EXPECT_EQ(SumaOf("abc"), 25090);
    EXPECT_EQ(SumaOf("ab"), 0x6261);
    EXPECT_EQ(SumaOf(QByteArray("\xFF\x01\xFF\x01", 4)), 0);
    EXPECT_EQ(SumaOf(QByteArray("\x01\x02\x04", 3)), 0x0205);

    // Pieces of any size give the sum of the whole.
    const QByteArray bytes = "Vitralo installer, odd length!";
    for (int split = 0; split <= bytes.size(); ++split) {
        TSumaControl suma;
        suma.Adauga(bytes.left(split));
        suma.Adauga(bytes.mid(split));
        EXPECT_EQ(suma.Valoare(), SumaOf(bytes)) << split;
    }
}

TEST(UpdateFiles, CheckSumOfAFileReadsItWholeAndAMissingFileFails)
{
    QTemporaryDir dir;
    QByteArray big(200001, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + 3);
    WriteFile(dir.filePath("big.bin"), big);
    WriteFile(dir.filePath("abc.bin"), "abc");
    EXPECT_EQ(SumaControlFisier(dir.filePath("abc.bin")), 25090);
    EXPECT_EQ(SumaControlFisier(dir.filePath("big.bin")), SumaOf(big));
    EXPECT_THROW(SumaControlFisier(dir.filePath("missing.bin")), EUpdateError);
}

TEST(UpdateFiles, OnlyBlanksAreEncodedInAddresses)
{
    EXPECT_EQ(CodificaSpatiiURL("http://h/a b/Setup  Vitralo.run"), "http://h/a%20b/Setup%20%20Vitralo.run");
    EXPECT_EQ(CodificaSpatiiURL("http://h/%41?x=ă&y=1"), "http://h/%41?x=ă&y=1");
}

TEST(UpdateFiles, EmptyingAFolderCreatesItAndKeepsSubFoldersAndLinkTargets)
{
    QTemporaryDir dir;
    const QString updates = dir.filePath("root/Updates");
    GolesteFolder(updates);
    ASSERT_TRUE(QDir(updates).exists());

    WriteFile(updates + "/old.run", "old");
    WriteFile(updates + "/.hidden", "h");
    WriteFile(updates + "/noext", "n");
    ASSERT_TRUE(QDir(updates).mkdir("sub"));
    WriteFile(updates + "/sub/kept.txt", "k");
    WriteFile(dir.filePath("outside.txt"), "o");
    ASSERT_TRUE(QFile::link(dir.filePath("outside.txt"), updates + "/link.txt"));

    GolesteFolder(updates);
    EXPECT_EQ(QDir(updates).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList {"sub"});
    EXPECT_TRUE(QFile::exists(updates + "/sub/kept.txt"));
    EXPECT_TRUE(QFile::exists(dir.filePath("outside.txt")));
}

TEST(UpdateFiles, InstallerNameNeverLeavesTheUpdatesFolder)
{
    EXPECT_EQ(CaleInstalator("/d/Updates", "Setup Vitralo.run"), "/d/Updates/Setup Vitralo.run");
    EXPECT_EQ(CaleInstalator("/d/Updates/", "v5..12.run"), "/d/Updates/v5..12.run");
    for (const QString& name : QStringList {
             "", ".", "..", "../x.run", "a/b.run", "a\\b.run", "/etc/passwd", "..\\x.run", "C:setup.exe", "sub/../x"})
        EXPECT_THROW(CaleInstalator("/d/Updates", name), EUpdateError) << name.toStdString();
}

#include "datamodel/imports/FisierObisnuit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vitralo::testing {
namespace {

TEST(FisierObisnuit, OnlyRegularFilesAndLinksToThemAreRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    QFile regular(dir.filePath("DimGeamOpti.cds"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.close();
    ASSERT_TRUE(QFile::link(regular.fileName(), dir.filePath("link.cds")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone.cds"), dir.filePath("broken.cds")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.cds")).constData(), 0600), 0);
    ASSERT_TRUE(dir.mkdir("folder.cds"));

    const std::pair<const char*, bool> cases[] = {{"DimGeamOpti.cds", true}, {"link.cds", true}, {"broken.cds", false},
        {"fifo.cds", false}, {"folder.cds", false}, {"missing.cds", false}};
    for (const auto& [name, regularFile] : cases)
        EXPECT_EQ(EsteFisierObisnuit(dir.filePath(name)), regularFile) << name;
    EXPECT_FALSE(EsteFisierObisnuit("/dev/null"));
}

} // namespace
} // namespace vitralo::testing

#include "datamodel/imports/ExternalOrders.h"
#include "platform/dataset/MemDataSet.h"
#include "support/CdsFixture.h"
#include "support/VlrBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ExternalOrders, ReadableOrderFilesOfAnyCaseAreListedBrokenOnesLeftOut)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    Write(dir.filePath("b.vlr"), ComandaExternaVLR("Pop", "42", "urgent"));
    Write(dir.filePath("A.VLR"), ComandaExternaVLR("Ion", "7"));
    Write(dir.filePath("broken.vlr"), ComandaExternaVLR("X", "1").left(30));
    Write(dir.filePath("other.txt"), ComandaExternaVLR("Y", "2"));
    Write(dir.filePath("unknown.vlr"), "VitraloRecords 99");

    const std::vector<TComandaExterna> comenzi = ComenziExterneDinDosar(folder.path());
    ASSERT_EQ(comenzi.size(), 2U);
    EXPECT_EQ(comenzi[0].NumeFisier, "A.VLR");
    EXPECT_EQ(comenzi[1].NumeFisier, "b.vlr");
    EXPECT_EQ(NumeComandaExterna(comenzi[1]), "Pop - 42");
    EXPECT_EQ(comenzi[1].TipGeam, "4-16-4");
    EXPECT_EQ(comenzi[1].Obs, "urgent");
    EXPECT_EQ(comenzi[1].DataLivrare, 45000);

    TMemDataSet lista;
    lista.LoadFromBytes(comenzi[1].Lista);
    EXPECT_EQ(lista.RecordCount(), 2);
    EXPECT_EQ(lista.FieldByName("Descriere").AsString(), "P1");
}

TEST(ExternalOrders, FolderWithoutOrderFilesOrMissingGivesNothing)
{
    QTemporaryDir folder;
    EXPECT_TRUE(ComenziExterneDinDosar(folder.path()).empty());
    EXPECT_TRUE(ComenziExterneDinDosar(folder.path() + "/missing").empty());
    EXPECT_TRUE(ComenziExterneDinDosar({}).empty());
}

} // namespace
} // namespace vitralo::testing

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

QByteArray Pieces()
{
    TMemDataSet pieces;
    test::FillFromDescription(pieces,
        "field Descriere String 20\n"
        "field X Integer\n"
        "field Y Integer\n"
        "field NrBuc Integer\n"
        "row P1 | 1000 | 500 | 4\n"
        "row P2 | 800 | 600 | 2\n");
    return pieces.SaveToBytes();
}

QByteArray OrderFile(const QString& creator, const QString& order)
{
    return TVLRBytes(true)
        .Text("VitraloRecords 01")
        .Text(creator)
        .Text(order)
        .Text("4-16-4")
        .Date(45000)
        .Text("urgent")
        .Raw(Pieces())
        .Data();
}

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
    Write(dir.filePath("b.vlr"), OrderFile("Pop", "42"));
    Write(dir.filePath("A.VLR"), OrderFile("Ion", "7"));
    Write(dir.filePath("broken.vlr"), OrderFile("X", "1").left(30));
    Write(dir.filePath("other.txt"), OrderFile("Y", "2"));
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

#include "datamodel/imports/ExternalOrders.h"
#include "platform/dataset/MemDataSet.h"
#include "support/CdsFixture.h"
#include "support/PeakMemory.h"
#include "support/VlrBytes.h"
#include "support/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vitralo::testing {
namespace {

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

TEST(ExternalOrders, FilesThatAreNoOrdersAreLeftOutWithoutReadingThemWhole)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    Write(dir.filePath("buna.vlr"), ComandaExternaVLR("Pop", "42"));
    // Nobody writes to it: a plain read would wait forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.vlr")).constData(), 0600), 0);
    // A header and 2 GB of zeros, sparse: the order's texts are empty and the
    // piece list is no client dataset.
    QFile sparse(dir.filePath("mare.vlr"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    sparse.write(TVLRBytes(false).Text("VitraloRecords 01").Data());
    ASSERT_TRUE(sparse.resize(qint64(2) << 30));
    sparse.close();
    // 260 KB whose piece list would take gigabytes: 10,000 rows of 5,000 Null fields.
    QByteArray rows = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int f = 0; f < 5000; ++f)
        rows += "<FIELD attrname=\"F" + QByteArray::number(f) + "\" fieldtype=\"i4\"/>";
    rows += "</FIELDS></METADATA><ROWDATA>" + QByteArray("<ROW/>").repeated(10000) + "</ROWDATA></DATAPACKET>";
    Write(dir.filePath("ostila.vlr"),
        TVLRBytes(false).Text("VitraloRecords 01").Text("X").Text("1").Text("").Date(1).Text("").Raw(rows).Data());

    const long before = PeakMegabytes();
    const std::vector<TComandaExterna> comenzi = ComenziExterneDinDosar(folder.path());
    ASSERT_EQ(comenzi.size(), 1U);
    EXPECT_EQ(comenzi[0].NumeFisier, "buna.vlr");
    EXPECT_LT(PeakMegabytes() - before, 200);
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

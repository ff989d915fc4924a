#include "datamodel/orderfile/FisiereVLR.h"

#include "platform/codepage/CodePage.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/MemDataSet.h"
#include "support/CdsFixture.h"
#include "support/VlrBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace vitralo {
namespace {

using testing::TVLRBytes;

QByteArray PieceList()
{
    TMemDataSet pieces;
    testing::FillFromDescription(pieces,
        "field Latime Integer\n"
        "field Inaltime Integer\n"
        "field NrBuc Integer\n"
        "row 1000 | 500 | 4\n"
        "row 800 | 600 | 2\n");
    return pieces.SaveToBytes();
}

QByteArray OrderFile(bool wide, const QString& order = QString::fromUtf8("Comandă Ștefan"))
{
    return TVLRBytes(wide)
        .Text("VitraloRecords 01")
        .Text("Atelier")
        .Text(order)
        .Text("4-16-4")
        .Date(45000.5)
        .Text("")
        .Raw(PieceList())
        .Data();
}

class FisiereVLR : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMesajVLRHook([this](const QString& text) { FMessages << text; });
        FRecord.cds = &FPieces;
        FRecord.sComanda = "neatins";
    }
    void TearDown() override { SetMesajVLRHook({}); }

    TMemDataSet FPieces;
    TFisierVLR FRecord;
    QStringList FMessages;
};

TEST_F(FisiereVLR, ReadsBothEncodings)
{
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "UTF-16" : "ANSI");
        ASSERT_TRUE(CitesteFisierVLRDinStream(OrderFile(wide), FRecord));
        EXPECT_EQ(FRecord.sCreatDe, "Atelier");
        // The code page has only the cedilla forms of s and t with comma.
        EXPECT_EQ(FRecord.sComanda, wide ? QString::fromUtf8("Comandă Ștefan") : QString::fromUtf8("Comandă Ştefan"));
        EXPECT_EQ(FRecord.sTipGeam, "4-16-4");
        EXPECT_EQ(FRecord.dDataLivrare, 45000.5);
        EXPECT_EQ(FRecord.sObs, "");
        ASSERT_EQ(FPieces.RecordCount(), 2);
        FPieces.First();
        EXPECT_EQ(FPieces.FieldByName("NrBuc").AsInteger(), 4);
        EXPECT_TRUE(FMessages.isEmpty());
    }
}

TEST_F(FisiereVLR, UnknownHeaderIsReportedAndLeavesTheRecord)
{
    for (const QByteArray& data : {TVLRBytes(false).Text("VitraloRecords 02").Raw(QByteArray(40, 'x')).Data(),
             TVLRBytes(true).Text("VitraloRecords 02").Data(), QByteArray(), QByteArray("\x11"),
             TVLRBytes(false).Count(-5).Data(), TVLRBytes(false).Count(0x7fffffff).Data()}) {
        FMessages.clear();
        EXPECT_FALSE(CitesteFisierVLRDinStream(data, FRecord));
        EXPECT_EQ(FMessages, QStringList {FormatVLRNecunoscut});
        EXPECT_EQ(FRecord.sComanda, "neatins");
        EXPECT_FALSE(FPieces.Active());
    }
}

TEST_F(FisiereVLR, DamagedFilesRaiseAClearErrorAndLeaveTheRecord)
{
    const QByteArray whole = OrderFile(true);
    struct Case {
        const char* name;
        QByteArray data;
        const char* error;
    } cases[] = {
        {"truncated in the creator", whole.left(45), "creator is longer than the file"},
        {"truncated before the date", TVLRBytes(true).Text("VitraloRecords 01").Text("a").Text("b").Text("c").Data(),
            "ends before the delivery date"},
        {"negative count", TVLRBytes(false).Text("VitraloRecords 01").Count(-1).Data(),
            "creator has a negative length"},
        {"huge count", TVLRBytes(true).Text("VitraloRecords 01").Text("a").Count(0x40000000).Data(),
            "order name is longer than the file"},
        {"no remark", TVLRBytes(false).Text("VitraloRecords 01").Text("a").Text("b").Text("c").Date(1).Data(),
            "ends before the remark"},
        {"date not a number",
            TVLRBytes(false).Text("VitraloRecords 01").Text("a").Text("b").Text("c").Raw(QByteArray(8, '\xff')).Data(),
            "delivery date is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CitesteFisierVLRDinStream(c.data, FRecord);
            ADD_FAILURE() << "no error";
        } catch (const EFisierVLRDeteriorat& error) {
            EXPECT_TRUE(error.Message().contains(c.error)) << error.Message().toStdString();
        }
        EXPECT_EQ(FRecord.sComanda, "neatins");
        EXPECT_FALSE(FPieces.Active());
    }
    QByteArray damagedList = OrderFile(false);
    damagedList.chop(3);
    EXPECT_THROW(CitesteFisierVLRDinStream(damagedList, FRecord), EDatabaseError);
    EXPECT_EQ(FRecord.sComanda, "neatins");
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(FisiereVLR, FileErrorsNameTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("comanda.vlr");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(OrderFile(false).left(30));
    file.close();
    try {
        CitesteFisierVLR(path, FRecord);
        ADD_FAILURE() << "no error";
    } catch (const EFisierVLRDeteriorat& error) {
        EXPECT_TRUE(error.Message().endsWith("\r\n\r\n" + path));
    }
    EXPECT_THROW(CitesteFisierVLR(folder.filePath("lipsa.vlr"), FRecord), EFisierVLRDeteriorat);
    file.open(QIODevice::WriteOnly);
    file.write(OrderFile(true));
    file.close();
    EXPECT_TRUE(CitesteFisierVLR(path, FRecord));
}

} // namespace
} // namespace vitralo

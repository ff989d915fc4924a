#include "support/ExportGolden.h"

#include "updater/UpdateInfo.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

TUpdateInfo SampleInfo()
{
    TUpdateInfo info;
    info.Release = 13;
    info.CaleUpdate = "http://127.0.0.1:8080/updatesVL5Free/v 13/";
    info.FisierIstoric = "Istoric.txt";
    info.Fisier = "Setup Vitralo.run";
    info.CRC_Fisier = 25090;
    return info;
}

void ExpectSame(const TUpdateInfo& actual, const TUpdateInfo& expected)
{
    EXPECT_EQ(actual.Release, expected.Release);
    EXPECT_EQ(actual.CaleUpdate, expected.CaleUpdate);
    EXPECT_EQ(actual.FisierIstoric, expected.FisierIstoric);
    EXPECT_EQ(actual.Fisier, expected.Fisier);
    EXPECT_EQ(actual.CRC_Fisier, expected.CRC_Fisier);
}

} // namespace

TEST(UpdateInfo, DescriptionIsAClientDataSetFileWithItsFiveFields)
{
    const QByteArray packet = ScrieUpdateInfo(SampleInfo());
    ExpectSame(CitesteUpdateInfo(packet), SampleInfo());
    // A file written once stays readable: servers keep theirs for years.
    vitralo::testing::ExpectMatchesGolden("updater/UpdateInfo.cds", packet);
    ExpectSame(CitesteUpdateInfo(
                   vitralo::testing::ReadWholeFile(QDir(VITRALO_TEST_DATA_DIR).filePath("updater/UpdateInfo.cds"))),
        SampleInfo());
    // and one written by an earlier build, in our earlier format
    ExpectSame(CitesteUpdateInfo(vitralo::testing::ReadWholeFile(
                   QDir(VITRALO_TEST_DATA_DIR).filePath("updater/UpdateInfo-earlier.cds"))),
        SampleInfo());
}

TEST(UpdateInfo, PagesAndDamagedPacketsAreErrors)
{
    const QByteArray packet = ScrieUpdateInfo(SampleInfo());
    for (const QByteArray& bad : {QByteArray("<html><body>Not Found</body></html>"), QByteArray(),
             packet.left(packet.size() / 2), packet.left(packet.size() - 1)}) {
        EXPECT_ANY_THROW(CitesteUpdateInfo(bad)) << bad.size();
    }
}

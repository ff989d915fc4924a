#include "platform/numerics/ProgramFormat.h"
#include "shared/dxf/Dxf.h"
#include "support/ExportGolden.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

using namespace vitralo;

namespace {

QByteArray Scrie(const TPXDXF& dxf, double scara = 1.0)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dxf.SaveToStream(buffer, scara);
    return buffer.data();
}

const QByteArray Antet = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
const QByteArray Subsol = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

TPXDXFLine& Linie(const TPXDXF& dxf, int i) { return dynamic_cast<TPXDXFLine&>(dxf.GetEntity(i)); }

TPXDXFArc& Arc(const TPXDXF& dxf, int i) { return dynamic_cast<TPXDXFArc&>(dxf.GetEntity(i)); }

} // namespace

TEST(DxfWriter, EmptyListWritesEightLines) { EXPECT_EQ(Scrie(TPXDXF()), Antet + Subsol); }

TEST(DxfWriter, LineIsWrittenGroupByGroup)
{
    TPXDXF dxf;
    dxf.DrawLINE(0, 0, 1000, 0);
    EXPECT_EQ(Scrie(dxf),
        Antet + "  0\r\nLINE\r\n  8\r\n0\r\n 62\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1000\r\n 21\r\n0\r\n" + Subsol);
}

TEST(DxfWriter, EveryEntityKindMatchesTheReference)
{
    TPXDXF dxf;
    dxf.DrawLINE(0, 0, 3210, 2250.5);
    dxf.DrawCIRCLE(12.5, -7, 3);
    dxf.DrawARC(5, 6, 10, 0, 90);
    dxf.DrawTEXT(1, 2, 2.5, QStringLiteral("Geam ăâîșț"));
    dxf.AddGlass(0, 0, 100, 50);
    dxf.DrawLINE(0.1, 1e-7, 123456789012345678.0, -0.00001);
    vitralo::testing::ExpectMatchesGolden(QStringLiteral("dxf/all-entities.dxf"), Scrie(dxf));
}

TEST(DxfWriter, ScaleMultipliesLinesAndTextsOnly)
{
    TPXDXF dxf;
    dxf.DrawLINE(1, 2, 3, 4);
    dxf.DrawCIRCLE(1, 2, 3);
    dxf.DrawARC(1, 2, 3, 10, 20);
    dxf.DrawTEXT(1, 2, 3, QStringLiteral("a"));
    const QByteArray text = Scrie(dxf, 2);
    EXPECT_TRUE(text.contains("LINE\r\n  8\r\n0\r\n 62\r\n0\r\n 10\r\n2\r\n 20\r\n4\r\n 11\r\n6\r\n 21\r\n8\r\n"));
    EXPECT_TRUE(text.contains("CIRCLE\r\n  8\r\n0\r\n 62\r\n0\r\n 10\r\n1\r\n 20\r\n2\r\n 40\r\n3\r\n"));
    EXPECT_TRUE(
        text.contains("ARC\r\n  8\r\n0\r\n 62\r\n0\r\n 10\r\n1\r\n 20\r\n2\r\n 40\r\n3\r\n 50\r\n10\r\n 51\r\n20\r\n"));
    EXPECT_TRUE(text.contains("TEXT\r\n  8\r\n0\r\n 62\r\n0\r\n 10\r\n2\r\n 20\r\n4\r\n 40\r\n6\r\n 1\r\na\r\n"));
}

TEST(DxfWriter, DecimalPointWhateverTheLocale)
{
    const char* vechi = std::setlocale(LC_NUMERIC, nullptr);
    const std::string inapoi = vechi ? vechi : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ScopedDecimalSeparator virgula(u',');
    TPXDXF dxf;
    dxf.DrawLINE(2.5, 0, 0, 0);
    dxf.Transform({QStringLiteral("T0.5,1.25")});
    const QByteArray text = Scrie(dxf);
    std::setlocale(LC_NUMERIC, inapoi.c_str());
    EXPECT_TRUE(text.contains(" 10\r\n3\r\n 20\r\n1.25\r\n")) << text.constData();
}

TEST(DxfWriter, PolylineNeedsThreePointsAndClosesOnType1)
{
    TPXDXF dxf;
    dxf.DrawPOLYLINE({{0, 0}, {1, 1}}, 1);
    EXPECT_EQ(dxf.Count(), 0);
    const TArrayOfTPointF patru {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    dxf.DrawPOLYLINE(patru, 1);
    EXPECT_EQ(dxf.Count(), 4);
    EXPECT_EQ(Linie(dxf, 3).FX2, 0);
    EXPECT_EQ(Linie(dxf, 3).FY2, 0);
    dxf.Clear();
    dxf.DrawPOLYLINE(patru, 0);
    EXPECT_EQ(dxf.Count(), 3);
}

TEST(DxfWriter, ProfileTypeRecoloursOnlyWhatIsThere)
{
    TPXDXF dxf;
    dxf.DrawLINE(0, 0, 1, 1);
    dxf.DrawCIRCLE(0, 0, 1);
    dxf.SetProfileType(TDXFProfile::Geam);
    dxf.DrawLINE(0, 0, 2, 2);
    EXPECT_EQ(dxf.GetEntity(0).FLayer, "geam");
    EXPECT_EQ(dxf.GetEntity(1).FColor, 4);
    EXPECT_EQ(dxf.GetEntity(2).FLayer, "0");
    EXPECT_EQ(dxf.GetEntity(2).FColor, 0);
    dxf.SetProfileType(TDXFProfile::Bagheta);
    EXPECT_EQ(dxf.GetEntity(2).FLayer, "bagheta");
    EXPECT_EQ(dxf.GetEntity(2).FColor, 30);
}

TEST(DxfWriter, AddGlassDrawsTheOutlineInColour4)
{
    TPXDXF dxf;
    dxf.AddGlass(0, 0, 100, 50);
    ASSERT_EQ(dxf.Count(), 4);
    const double asteptat[4][4] = {{0, 0, 100, 0}, {100, 0, 100, 50}, {100, 50, 0, 50}, {0, 50, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const TPXDXFLine& l = Linie(dxf, i);
        EXPECT_EQ(l.FColor, 4);
        EXPECT_EQ(l.FLayer, "0");
        EXPECT_EQ(l.FX1, asteptat[i][0]);
        EXPECT_EQ(l.FY1, asteptat[i][1]);
        EXPECT_EQ(l.FX2, asteptat[i][2]);
        EXPECT_EQ(l.FY2, asteptat[i][3]);
    }
}

TEST(DxfWriter, TransformCommandsRunInOrderAndStopAtAnUnknownOne)
{
    TPXDXF dxf;
    dxf.DrawLINE(1, 2, 3, 4);
    dxf.Transform({QStringLiteral("T10.5,-3"), QStringLiteral("X")});
    EXPECT_EQ(Linie(dxf, 0).FX1, -11.5);
    EXPECT_EQ(Linie(dxf, 0).FY1, -1);
    dxf.Transform({QStringLiteral("T5")}); // no comma: no move
    EXPECT_EQ(Linie(dxf, 0).FX1, -11.5);
    try {
        dxf.Transform({QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("Y")});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown TPXDXF.Add() transform command \"Z\"");
    }
    EXPECT_EQ(Linie(dxf, 0).FY1, 1); // the Y before Z stays applied
    EXPECT_THROW(dxf.Transform({QStringLiteral("x")}), std::runtime_error);
}

TEST(DxfWriter, AddEntitiesClonesAndTransformsTheWholeList)
{
    TPXDXF tinta;
    tinta.DrawLINE(1, 0, 2, 0);
    TPXDXF sursa;
    sursa.DrawARC(0, 0, 5, 0, 90);
    sursa.GetEntity(0).FColor = 3;
    tinta.AddEntities(sursa, {QStringLiteral("X")});
    ASSERT_EQ(tinta.Count(), 2);
    EXPECT_EQ(Linie(tinta, 0).FX1, -1);
    EXPECT_EQ(Arc(tinta, 1).FSAngle, 90);
    EXPECT_EQ(Arc(tinta, 1).FColor, 3);
    EXPECT_EQ(Arc(sursa, 0).FSAngle, 0); // the source keeps its own
}

TEST(DxfWriter, ArcMirrorsTurnTheAngles)
{
    struct Caz {
        const char* comanda;
        double start, sfarsit;
    };
    const Caz cazuri[] = {{"X", 90, 180}, {"Y", 270, 360}, {"D", 0, 90}};
    for (const Caz& c : cazuri) {
        TPXDXF dxf;
        dxf.DrawARC(1, 2, 5, 0, 90);
        dxf.Transform({QString::fromLatin1(c.comanda)});
        EXPECT_EQ(Arc(dxf, 0).FSAngle, c.start) << c.comanda;
        EXPECT_EQ(Arc(dxf, 0).FEAngle, c.sfarsit) << c.comanda;
    }
}

TEST(DxfWriter, LimitsAndMirrorsWithinThem)
{
    TPXDXF dxf;
    EXPECT_EQ(dxf.GetLimits().Width(), 0);
    EXPECT_EQ(dxf.GetLimits().Top, 0);
    dxf.DrawARC(0, 0, 10, 0, 180);
    TRectDXF r = dxf.GetLimits();
    EXPECT_NEAR(r.Left, -10, 1e-12);
    EXPECT_NEAR(r.Right, 10, 1e-12);
    EXPECT_NEAR(r.Top, 0, 1e-12);
    EXPECT_NEAR(r.Bottom, 0, 1e-12);

    TPXDXF linii;
    linii.DrawLINE(10, 20, 30, 50);
    linii.DrawCIRCLE(15, 25, 5);
    r = linii.GetLimits();
    EXPECT_EQ(r.Left, 10);
    EXPECT_EQ(r.Right, 30);
    EXPECT_EQ(r.Bottom, 20);
    EXPECT_EQ(r.Top, 50);
    linii.MirrorCenterX();
    EXPECT_EQ(Linie(linii, 0).FX1, 20);
    EXPECT_EQ(Linie(linii, 0).FX2, 0);
    linii.MirrorCenterY(); // y becomes Bottom - y
    EXPECT_EQ(Linie(linii, 0).FY1, 0);
    EXPECT_EQ(Linie(linii, 0).FY2, -30);
}

TEST(DxfWriter, BadIndexAndUncreatableFileRaise)
{
    TPXDXF dxf;
    EXPECT_THROW(dxf.GetEntity(0), std::out_of_range);
    EXPECT_THROW(dxf.SaveToFile(QStringLiteral("/nonexistent-folder/a.dxf"), 1), std::runtime_error);
}

TEST(DxfWriter, FilesPassAnIndependentAudit)
{
    if (!vitralo::testing::DxfAuditAvailable())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    QTemporaryDir dir;
    TPXDXF dxf;
    dxf.AddGlass(0, 0, 3210, 2250);
    dxf.DrawLINE(1250, 0, 1250, 2250);
    dxf.DrawCIRCLE(20, 20, 5);
    dxf.DrawARC(100, 100, 50, 0, 270);
    dxf.DrawTEXT(10, 10, 40, QStringLiteral("1-A"));
    const QString cale = dir.filePath(QStringLiteral("a.dxf"));
    dxf.SaveToFile(cale, 1.0);
    EXPECT_EQ(vitralo::testing::DxfAuditErrors({cale}), QString());
}

// The fonts of the cut-sheet drawing from the settings file, rescaled.

#include "optimisation/results/DrawingFonts.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "shared/product/CaleSetariIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo::testing {
namespace {

class FonturiDinSetari : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Inainte = CaleSetariIni;
        CaleSetariIni = Dir.filePath("Setari.ini");
    }
    void TearDown() override { CaleSetariIni = Inainte; }
    void Scrie(const QByteArray& text)
    {
        QFile f(CaleSetariIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir Dir;
    QString Inainte;
};

TEST_F(FonturiDinSetari, MissingFileGivesTheDefaults)
{
    const TFonturiDesen f = IncarcaFonturi(96, 96);
    EXPECT_EQ(f.FontDim.Name, QString("Arial"));
    EXPECT_EQ(f.FontDim.Size, 8);
    EXPECT_EQ(f.FontDesc.Name, QString("Arial"));
    EXPECT_EQ(f.FontDesc.Size, 8);
    EXPECT_FALSE(f.FontDimRotit90);
}

TEST_F(FonturiDinSetari, ReadFromListOptAndRescaledHalvesToEven)
{
    Scrie("[Altceva]\nFontDim_Size=40\n[ListOpti]\nFontDim_Name=Tahoma\nFontDim_Size=9\nFFontDimRotit90=1\n"
          "FontDesc_Name=Courier New\nFontDesc_Size=11\n");
    const TFonturiDesen citite = CitesteFonturiDesen(CaleSetariIni);
    EXPECT_EQ(citite.FontDim.Name, QString("Tahoma"));
    EXPECT_EQ(citite.FontDim.Size, 9);
    EXPECT_TRUE(citite.FontDimRotit90);
    EXPECT_EQ(citite.FontDesc.Name, QString("Courier New"));
    EXPECT_EQ(citite.FontDesc.Size, 11);

    // Laid out at 300 dpi, drawn on 600: 4.5 -> 4 and 5.5 -> 6.
    TOptiGeamBaza baza;
    TOptiGeamTabele t(baza);
    t.IncarcaFonturi(600, 300);
    EXPECT_EQ(t.Fonturi.FontDim.Size, 4);
    EXPECT_EQ(t.Fonturi.FontDesc.Size, 6);
    EXPECT_EQ(t.Fonturi.FontDim.Name, QString("Tahoma"));

    // Laid out at 96 dpi, drawn on a 300 dpi printer: 9 x 96 / 300 = 2.88 -> 3.
    EXPECT_EQ(IncarcaFonturi(300, 96).FontDim.Size, 3);
    // Same resolution: sizes kept.
    EXPECT_EQ(IncarcaFonturi(96, 96).FontDesc.Size, 11);
}

TEST(DrawingFonts, CanvasWithoutResolutionKeepsTheSizesAndHugeSizesDoNotOverflow)
{
    TFonturiDesen f;
    f.FontDim.Size = 2000000000;
    EXPECT_EQ(ScaleazaFonturi(f, 300, 0).FontDim.Size, 2000000000);
    EXPECT_EQ(ScaleazaFonturi(f, 300, 96).FontDim.Size, INT_MAX);
}

} // namespace
} // namespace vitralo::testing

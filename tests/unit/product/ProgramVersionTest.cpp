#include "shared/product/ProgramVersion.h"
#include "app/startup/Autentificare.h"

#include <gtest/gtest.h>

using namespace vitralo;

TEST(ProgramVersion, TextJoinsMajorMinorReleaseWithoutBuild)
{
    EXPECT_EQ(ProgramVersionText({5, 2, 17, 99}), "5.2.17");
    EXPECT_EQ(ProgramVersionText(TProgramVersion {}), "0.0.0");
}

TEST(ProgramVersion, CaptionCarriesTheBuiltVersion)
{
    EXPECT_EQ(TitluProgram(), "Vitralo " + ProgramVersionText() + " free");
    EXPECT_NE(ProgramVersionText(), "0.0.0");
}

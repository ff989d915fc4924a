#include "support/FuzzSeeds.h"
#include "fuzz/orderfile/FisierVLRRead.h"

#include <gtest/gtest.h>

using namespace vitralo::testing;

TEST(OrderFileFuzzSeeds, EverySeedIsReadOrRefusedAsItsNameSays)
{
    for (const TFuzzSeed& seed : FuzzSeeds("orderfile")) {
        SCOPED_TRACE(seed.Name.toStdString());
        EXPECT_EQ(ReadOrderFileInput(seed.Bytes), seed.MustLoad ? TOrderFileOutcome::Read : TOrderFileOutcome::Refused);
    }
}

/*
 * Passes each seed of the dataset group through ReadClientDataSetInput and expects Loaded or
 * Refused according to that seed's MustLoad flag.
 */
#include "support/FuzzSeeds.h"
#include "fuzz/dataset/ClientDataSetRead.h"

#include <gtest/gtest.h>

using namespace vitralo::testing;

TEST(ClientDataSetFuzzSeeds, EverySeedIsReadOrRefusedAsItsNameSays)
{
    for (const TFuzzSeed& seed : FuzzSeeds("dataset")) {
        SCOPED_TRACE(seed.Name.toStdString());
        EXPECT_EQ(ReadClientDataSetInput(seed.Bytes), seed.MustLoad ? TSeedOutcome::Loaded : TSeedOutcome::Refused);
    }
}

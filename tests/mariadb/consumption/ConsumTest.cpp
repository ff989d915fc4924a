#include "support/ConsumptionDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ConsumTest, TServerKind::MySQL);
} // namespace vitralo::testing

#include "support/ConsumptionDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ConsumTest, TServerKind::SQLite);
} // namespace vitralo::testing

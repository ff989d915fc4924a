#include "support/ConsumptionDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ConsumTest, TServerKind::PostgreSQL);
} // namespace vitralo::testing

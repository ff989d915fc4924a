#include "support/OptimisationDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(OptimisationStockTest, TServerKind::SQLite);
} // namespace vitralo::testing

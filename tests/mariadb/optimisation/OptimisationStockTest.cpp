#include "support/OptimisationDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(OptimisationStockTest, TServerKind::MySQL);
} // namespace vitralo::testing

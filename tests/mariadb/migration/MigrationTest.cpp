#include "support/MigrationDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(MigrationTest, TServerKind::MySQL);
} // namespace vitralo::testing

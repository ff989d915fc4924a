#include "support/MigrationDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(MigrationTest, TServerKind::SQLite);
} // namespace vitralo::testing

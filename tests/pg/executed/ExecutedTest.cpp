#include "support/ExecutedDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ExecutedTest, TServerKind::PostgreSQL);
} // namespace vitralo::testing

#include "support/ExecutedDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ExecutedTest, TServerKind::SQLite);
} // namespace vitralo::testing

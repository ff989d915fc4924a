#include "support/ImportDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ImportTest, TServerKind::SQLite);
} // namespace vitralo::testing

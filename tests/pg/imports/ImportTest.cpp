#include "support/ImportDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ImportTest, TServerKind::PostgreSQL);
} // namespace vitralo::testing

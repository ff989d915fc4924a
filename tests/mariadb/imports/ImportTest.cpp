#include "support/ImportDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ImportTest, TServerKind::MySQL);
} // namespace vitralo::testing

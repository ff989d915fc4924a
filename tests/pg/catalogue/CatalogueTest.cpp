#include "support/CatalogueDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(CatalogueTest, TServerKind::PostgreSQL);
} // namespace vitralo::testing

#include "support/CatalogueDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(CatalogueTest, TServerKind::MySQL);
} // namespace vitralo::testing

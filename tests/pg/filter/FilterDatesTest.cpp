#include "support/FilterDatesDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(FilterDatesOnServer, TServerKind::PostgreSQL);
} // namespace vitralo::testing

#include "support/FilterDatesDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(FilterDatesOnServer, TServerKind::SQLite);
} // namespace vitralo::testing

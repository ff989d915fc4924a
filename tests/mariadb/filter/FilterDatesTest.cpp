#include "support/FilterDatesDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(FilterDatesOnServer, TServerKind::MySQL);
} // namespace vitralo::testing

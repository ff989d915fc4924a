#include "support/RightsDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(RightsTest, TServerKind::SQLite);
} // namespace vitralo::testing

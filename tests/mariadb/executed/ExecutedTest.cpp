#include "support/ExecutedDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ExecutedTest, TServerKind::MySQL);
} // namespace vitralo::testing

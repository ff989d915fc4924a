#include "support/DatabaseModuleTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(DataModuleTest, TServerKind::MySQL);
} // namespace vitralo::testing

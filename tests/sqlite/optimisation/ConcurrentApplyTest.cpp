#include "support/ConcurrentApplyTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ConcurrentApplyTest, TServerKind::SQLite);
} // namespace vitralo::testing

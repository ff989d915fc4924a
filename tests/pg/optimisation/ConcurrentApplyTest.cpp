#include "support/ConcurrentApplyTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ConcurrentApplyTest, TServerKind::PostgreSQL);
} // namespace vitralo::testing

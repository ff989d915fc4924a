#include "support/ConcurrentApplyTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(ConcurrentApplyTest, TServerKind::MySQL);
} // namespace vitralo::testing

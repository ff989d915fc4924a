#include "support/DatabaseQueryTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(SqlQueryTest, TServerKind::PostgreSQL);
} // namespace vitralo::testing

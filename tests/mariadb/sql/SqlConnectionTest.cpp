#include "support/DatabaseSqlTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(SqlConnectionTest, TServerKind::MySQL);
} // namespace vitralo::testing

#include "support/DatabaseSqlTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(SqlConnectionTest, TServerKind::SQLite);
} // namespace vitralo::testing

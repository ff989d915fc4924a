#include "support/OrdersDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(OrdersTest, TServerKind::PostgreSQL);
} // namespace vitralo::testing

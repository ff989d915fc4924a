#include "support/OrdersDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(OrdersTest, TServerKind::MySQL);
} // namespace vitralo::testing

#include "support/BookingDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(BookingTest, TServerKind::SQLite);
} // namespace vitralo::testing

#include "support/SettingsDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(OrdineValutaTest, TServerKind::PostgreSQL);
} // namespace vitralo::testing

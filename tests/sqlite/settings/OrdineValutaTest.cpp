#include "support/SettingsDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(OrdineValutaTest, TServerKind::SQLite);
} // namespace vitralo::testing

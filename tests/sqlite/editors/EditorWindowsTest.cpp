#include "support/EditorDatabaseTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(EditorWindows, TServerKind::SQLite);
} // namespace vitralo::testing

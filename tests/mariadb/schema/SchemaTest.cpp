#include "support/DatabaseSchemaTests.h"

namespace vitralo::testing {
VITRALO_DATABASE_SUITE(SchemaTest, TServerKind::MySQL);
} // namespace vitralo::testing

#pragma once

#include "ConsumptionTestSupport.h"
#include "DatabaseFixture.h"

namespace vitralo::testing {

// A database test on a database that holds the program's tables.
class SchemaTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        CreateSchema(Conn());
    }
};

} // namespace vitralo::testing

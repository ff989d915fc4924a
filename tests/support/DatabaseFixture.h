#pragma once

#include "DatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace vitralo::testing {

// A test run once per server kind, each with a database of its own.
class DatabaseTest : public ::testing::TestWithParam<TServerKind> {
protected:
    void SetUp() override
    {
        FDatabase = std::make_unique<TTestDatabase>(GetParam(), OwnDatabase());
        VITRALO_OPEN_TEST_DATABASE(*FDatabase);
    }
    void TearDown() override { FDatabase.reset(); }

    // A PostgreSQL database of its own rather than a schema of its own.
    virtual bool OwnDatabase() const { return false; }

    TTestDatabase& Db() { return *FDatabase; }
    TSqlConnection& Conn() { return FDatabase->Connection(); }
    bool IsSQLite() const { return GetParam() == TServerKind::SQLite; }
    bool IsPostgreSQL() const { return GetParam() == TServerKind::PostgreSQL; }
    bool IsMySQL() const { return GetParam() == TServerKind::MySQL; }

private:
    std::unique_ptr<TTestDatabase> FDatabase;
};

inline std::string KindTestName(const ::testing::TestParamInfo<TServerKind>& info)
{
    return ServerKindName(info.param);
}

// Instantiates a suite of DatabaseTest bodies for one server kind.
#define VITRALO_DATABASE_SUITE(suite, kind)                                                                            \
    INSTANTIATE_TEST_SUITE_P(On, suite, ::testing::Values(kind), ::vitralo::testing::KindTestName)

} // namespace vitralo::testing

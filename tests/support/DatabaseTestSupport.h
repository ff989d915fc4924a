#pragma once

#include "platform/sqldataset/ServerKind.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <string>

namespace vitralo::testing {

// The servers tests run on: SQLite, PostgreSQL and MySQL (MariaDB).
std::string ServerKindName(TServerKind kind); // for test names

// Where a test server listens, from VITRALO_PG_* / VITRALO_MYSQL_*.
struct TServerAddress {
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
    QString Database;
};

// Empty when the server does not apply (SQLite). When the variables are
// missing this returns an empty text only if the test may be skipped (no
// server binaries, not in CI); otherwise it fails the running test.
bool ServerAddress(TServerKind kind, TServerAddress& address, std::string& skipReason);

// A database of its own for one test: a SQLite file in a temporary folder, a
// fresh schema on PostgreSQL, a fresh database on MariaDB. Dropped at the end.
class TTestDatabase {
public:
    // On PostgreSQL, `ownDatabase` makes a database of its own (for code that
    // uses the fixed schema "vitralo") in place of a schema of its own.
    explicit TTestDatabase(TServerKind kind, bool ownDatabase = false);
    ~TTestDatabase();

    // False when the test must be skipped (SkipReason says why).
    bool Available() const { return FAvailable; }
    const std::string& SkipReason() const { return FSkipReason; }

    TServerKind Kind() const { return FKind; }
    QString Provider() const { return ProviderNameOf(FKind); }
    // The SQLite file, the PostgreSQL schema (or database) or the MariaDB database.
    const QString& Name() const { return FName; }
    const TServerAddress& Address() const { return FAddress; }
    const QString& Folder() const { return FFolderPath; }

    // A new connection set up for this database, not yet connected.
    std::unique_ptr<TSqlConnection> NewConnection() const;
    // The one connected connection of the test.
    TSqlConnection& Connection();

private:
    TServerKind FKind;
    bool FOwnDatabase;
    bool FAvailable = false;
    std::string FSkipReason;
    TServerAddress FAddress;
    QString FName;
    QTemporaryDir FFolder;
    QString FFolderPath;
    std::unique_ptr<TSqlConnection> FConnection;
};

// The server's id of the connection's session; none on SQLite.
QVariant SessionId(TSqlConnection& connection);

// Opens a test database in a fixture's SetUp, skipping when it must.
#define VITRALO_OPEN_TEST_DATABASE(database)                                                                           \
    do {                                                                                                               \
        if (!(database).Available() && HasFailure())                                                                   \
            FAIL() << (database).SkipReason();                                                                         \
        if (!(database).Available())                                                                                   \
            GTEST_SKIP() << (database).SkipReason();                                                                   \
    } while (false)

} // namespace vitralo::testing

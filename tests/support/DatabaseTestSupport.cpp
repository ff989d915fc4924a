/*
 * Gives one test its own storage on SQLite, PostgreSQL or MariaDB and removes it again. The
 * constructor takes the server's address from the environment, picks a fresh name and, where a
 * whole database is needed, creates it over a short-lived admin connection. NewConnection turns
 * that name and address into settings, Connection opens one such connection on first use, and the
 * destructor closes it before dropping what was made. Without a server the object stays
 * unavailable, which a test must check before it connects.
 */
#include "DatabaseTestSupport.h"

#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vitralo::testing {

std::string ServerKindName(TServerKind kind)
{
    return kind == TServerKind::MySQL ? std::string("MariaDB") : ProviderNameOf(kind).toStdString();
}

namespace {

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

bool InCI()
{
    const QString ci = Env("CI");
    // An unset or empty CI, "false" and "0" mean no CI. The comparison is case-sensitive, so
    // "False" counts as CI.
    return !ci.isEmpty() && ci != QLatin1String("false") && ci != QLatin1String("0");
}

} // namespace

bool ServerAddress(TServerKind kind, TServerAddress& address, std::string& skipReason)
{
    if (kind == TServerKind::SQLite)
        return true;
    const char* prefix = kind == TServerKind::PostgreSQL ? "VITRALO_PG_" : "VITRALO_MYSQL_";
    auto var = [prefix](const char* name) { return Env((std::string(prefix) + name).c_str()); };
    address.Host = var("HOST");
    // A missing or non-numeric port becomes 0, which the check below treats as no server given.
    address.Port = var("PORT").toInt();
    address.User = var("USER");
    address.Password = var("PASSWORD");
    address.Database = var("DATABASE");
    if (!address.Host.isEmpty() && address.Port > 0)
        return true;
    const bool binaries = kind == TServerKind::PostgreSQL
        ? QFileInfo::exists(QStringLiteral("/usr/lib/postgresql/15/bin/postgres"))
        : QFileInfo::exists(QStringLiteral("/usr/sbin/mariadbd"));
    // Both conditions are needed to skip: with the server installed or in CI, a missing address
    // fails the test instead of passing unnoticed.
    if (!binaries && !InCI()) {
        skipReason = ServerKindName(kind) + " is not installed and no test server is given";
        return false;
    }
    ADD_FAILURE() << "No " << ServerKindName(kind) << " test server: run the tests through scripts/test.sh "
                  << "(or source scripts/test-servers.sh; vitralo_start_test_servers --force)";
    skipReason = "no test server";
    return false;
}

TTestDatabase::TTestDatabase(TServerKind kind, bool ownDatabase)
    : FKind(kind), FOwnDatabase(ownDatabase && kind == TServerKind::PostgreSQL)
{
    FFolderPath = FFolder.path();
    if (!ServerAddress(kind, FAddress, FSkipReason))
        return;
    // Id128 gives hex digits without braces or hyphens, so the name can stand unquoted in the
    // CREATE and DROP statements.
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (kind == TServerKind::SQLite) {
        FName = FFolderPath + QStringLiteral("/test.sqlite");
    } else if (kind == TServerKind::PostgreSQL && !FOwnDatabase) {
        FName = QStringLiteral("t_") + unique; // the connection creates the schema
    } else {
        FName = QStringLiteral("t_") + unique;
        TSqlConnection admin;
        admin.ProviderName = ProviderNameOf(kind);
        admin.Server = FAddress.Host;
        admin.Port = FAddress.Port;
        admin.Username = FAddress.User;
        admin.Password = FAddress.Password;
        admin.Database = FAddress.Database;
        admin.Connect();
        admin.ExecSQL(QStringLiteral("CREATE DATABASE %1").arg(FName));
    }
    FAvailable = true;
}

TTestDatabase::~TTestDatabase()
{
    FConnection.reset();
    // The SQLite file goes with FFolder, whose destructor removes the temporary folder after this
    // body.
    if (!FAvailable || FKind == TServerKind::SQLite)
        return;
    try {
        std::unique_ptr<TSqlConnection> admin = NewConnection();
        if (FKind == TServerKind::PostgreSQL && FOwnDatabase) {
            // PostgreSQL cannot drop the database a session is connected to, so this one goes
            // through the configured database. FORCE ends sessions a test left open.
            admin->Database = FAddress.Database;
            admin->SpecificOptions.remove(QStringLiteral("Schema"));
            admin->Connect();
            admin->ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FName));
        } else if (FKind == TServerKind::PostgreSQL) {
            // Without the option the connection does not set up, on connecting, the very schema it
            // is about to drop.
            admin->SpecificOptions.remove(QStringLiteral("Schema"));
            admin->Connect();
            admin->ExecSQL(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(FName));
        } else {
            admin->Database = FAddress.Database;
            admin->Connect();
            admin->ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(FName));
        }
    } catch (const std::exception& error) {
        // An exception leaving a destructor would end the whole test program, so it becomes a
        // failure of this test.
        ADD_FAILURE() << "cleaning up the test database: " << error.what();
    }
}

std::unique_ptr<TSqlConnection> TTestDatabase::NewConnection() const
{
    auto connection = std::make_unique<TSqlConnection>();
    connection->ProviderName = Provider();
    if (FKind == TServerKind::SQLite) {
        connection->Database = FName;
        return connection;
    }
    connection->Server = FAddress.Host;
    connection->Port = FAddress.Port;
    connection->Username = FAddress.User;
    connection->Password = FAddress.Password;
    if (FKind == TServerKind::PostgreSQL && FOwnDatabase) {
        connection->Database = FName;
        connection->SpecificOptions.insert(QStringLiteral("Schema"), QStringLiteral("vitralo"));
    } else if (FKind == TServerKind::PostgreSQL) {
        connection->Database = FAddress.Database;
        connection->SpecificOptions.insert(QStringLiteral("Schema"), FName);
    } else {
        connection->Database = FName;
    }
    return connection;
}

TSqlConnection& TTestDatabase::Connection()
{
    if (!FConnection) {
        FConnection = NewConnection();
        FConnection->Connect();
    }
    return *FConnection;
}

QVariant SessionId(TSqlConnection& connection)
{
    if (connection.IsPostgreSQL())
        return connection.ExecScalar(QStringLiteral("SELECT pg_backend_pid()"));
    if (connection.IsMySQL())
        return connection.ExecScalar(QStringLiteral("SELECT CONNECTION_ID()"));
    return {};
}

} // namespace vitralo::testing

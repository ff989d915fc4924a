#pragma once

#include "platform/dataset/FieldType.h"
#include "platform/sqldataset/ServerKind.h"
#include "platform/sqldataset/SqlError.h"

#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace vitralo {

// Provider names of the connection, compared exactly: the texts of the ini
// files and of ProviderName; the SQL layer works with TServerKind.
inline const QString SqlProviderSQLite = QStringLiteral("SQLite");
inline const QString SqlProviderPostgreSQL = QStringLiteral("PostgreSQL");
inline const QString SqlProviderMySQL = QStringLiteral("MySQL");
inline const QString SqlProviderSqlServer = QStringLiteral("SQL Server");

// A column of a table as the server describes it.
struct TSqlColumnInfo {
    QString Name; // the server's spelling
    QString DeclaredType; // e.g. "VARCHAR(30)", "character varying", "int(11)"
    TFieldType FieldType = ftUnknown;
    int Size = 0; // characters of texts, precision of decimals, else 0
    int Scale = 0;
    bool NotNull = false;
    bool AutoIncrement = false;
    QString CharacterSet; // MySQL only
};

// One database connection over Qt SQL for the providers "SQLite",
// "PostgreSQL" and "MySQL". Values always travel as bound parameters.
//
// Specific options read: "Schema" (PostgreSQL: created when missing and put on
// the search path of every session), "ApplicationName" (PostgreSQL).
//
// Transactions nest: the outer level is a real transaction, inner levels are
// savepoints. On SQLite the outer level takes the write lock as it begins
// (BEGIN IMMEDIATE): a transaction that read first could not take it later
// while another writer waits, whatever the wait.
//
// A statement that fails because the connection was lost asks
// OnConnectionLost; when it answers true the connection is opened again and,
// outside a transaction only, the statement runs once more.
class TSqlConnection {
public:
    TSqlConnection();
    ~TSqlConnection();
    TSqlConnection(const TSqlConnection&) = delete;
    TSqlConnection& operator=(const TSqlConnection&) = delete;

    QString ProviderName;
    QString Server;
    int Port = 0;
    QString Database; // SQLite: the file path
    QString Username;
    QString Password;
    QMap<QString, QString> SpecificOptions;

    // How long a statement waits for a lock another connection holds before
    // it fails with MesajRandOcupat (SQLite; read at Connect).
    int LockWaitMs = 30'000;
    // How long a turn of the database (TSqlTurn) is waited for on the server kinds.
    int TurnWaitMs = 300'000;

    // Told every statement before it runs (the SQL monitor).
    std::function<void(const QString& sql)> Monitor;

    // Asked when a statement finds the connection lost; true: reconnect.
    std::function<bool(const ESqlError&)> OnConnectionLost;

    // Raises ESqlError when the server cannot be reached or, for SQLite,
    // when the file is not a readable database.
    void Connect();
    void Disconnect();
    bool Connected() const;
    // Closes and opens again, keeping the settings; transactions are gone.
    void Reconnect();

    TServerKind ServerKind() const { return ServerKindOf(ProviderName); }
    bool IsSQLite() const { return ServerKind() == TServerKind::SQLite; }
    bool IsPostgreSQL() const { return ServerKind() == TServerKind::PostgreSQL; }
    bool IsMySQL() const { return ServerKind() == TServerKind::MySQL; }
    // PostgreSQL: the "Schema" option or "public"; MySQL: the database; SQLite: empty.
    QString SchemaName() const;

    // Runs a statement with its values bound in order to '?' placeholders and
    // returns the active query (rows not yet read). Raises ESqlError.
    // PostgreSQL: an INSERT that gives a serial column's value moves the
    // column's sequence past the largest key, so later inserts do not collide.
    QSqlQuery Execute(const QString& sql, const QVariantList& params = {});
    void ExecSQL(const QString& sql, const QVariantList& params = {}) { Execute(sql, params); }
    // Runs an INSERT and gives the value the server generated for `keyColumn`
    // (PostgreSQL reads it back with RETURNING, the others ask for the last id).
    QVariant InsertReturningKey(const QString& insertSql, const QVariantList& params, const QString& keyColumn);
    // First column of the first row, or Null.
    QVariant ExecScalar(const QString& sql, const QVariantList& params = {});

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return FTransactionDepth > 0; }
    int TransactionDepth() const { return FTransactionDepth; }
    // Called once after the transaction level open now (or an outer one) is
    // rolled back, so that what was read or written inside it can be read
    // again; forgotten at the outer commit. A listener must not raise.
    int AddRollbackListener(std::function<void()> listener);
    void RemoveRollbackListener(int id);

    // Names of tables and views of the connection's schema or database, as the
    // server spells them. Raises ESqlError.
    QStringList TableNames();
    // The columns of a table in their order; empty when the table is missing.
    std::vector<TSqlColumnInfo> TableColumns(const QString& table);

    // The system's spelling of column names that a server may give back in
    // another letter case (PostgreSQL folds unquoted names to lower case).
    void AddColumnSpellings(const QStringList& names);
    QString SpelledColumn(const QString& name) const;

    QSqlDatabase& Handle() { return FDatabase; }
    // The value as it is bound: SQLite dates become texts.
    QVariant BindableValue(const QVariant& value) const;

private:
    QSqlQuery RunOnce(const QString& sql, const QVariantList& params);
    QSqlQuery ExecuteOnce(const QString& sql, const QVariantList& params);
    void KeepSequencesAhead(const QString& sql);
    ESqlError MakeError(const QSqlError& error, const QString& context);
    bool PingFails();
    void OpenDatabase();

    QString FConnectionName;
    QHash<QString, QString> FSpellings; // lower case -> spelling
    void RolledBack();

    struct TRollbackListener {
        int Id;
        int Depth;
        std::function<void()> Listener;
    };

    QSqlDatabase FDatabase;
    int FTransactionDepth = 0;
    std::vector<TRollbackListener> FRollbackListeners;
    QHash<QString, QStringList> FSerialColumns; // lower-case table -> its serial columns, lower case
    int FNextListenerId = 1;
};

// Starts a transaction level; rolls it back when destroyed without Commit.
class TSqlTransaction {
public:
    explicit TSqlTransaction(TSqlConnection& connection);
    ~TSqlTransaction();
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;
    void Commit();

private:
    TSqlConnection& FConnection;
    int FDepth;
    bool FDone = false;
};

// The table name after the last '.', and the qualifier before it.
QString BareTableName(const QString& table);
QString TableQualifier(const QString& table);

// Field type and size of a declared column type of the provider.
TSqlColumnInfo DescribeDeclaredType(const QString& provider, const QString& declaredType);

} // namespace vitralo

#include "platform/sqldataset/SqlConnection.h"

#include "platform/files/FileErrorText.h"

#include <algorithm>
#include <cerrno>

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

namespace vitralo {

namespace {

QAtomicInt connectionCounter;

QString DriverName(const QString& provider)
{
    if (provider == SqlProviderSQLite)
        return QStringLiteral("QSQLITE");
    if (provider == SqlProviderPostgreSQL)
        return QStringLiteral("QPSQL");
    if (provider == SqlProviderMySQL)
        return QStringLiteral("QMYSQL");
    return {};
}

// Extended result code of the last SQLite failure on this connection.
int SqliteExtendedCode(QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return 0;
    sqlite3* access = *static_cast<sqlite3* const*>(handle.constData());
    return access ? sqlite3_extended_errcode(access) : 0;
}

// Why SQLite cannot use its file, for the failures that lie in the file or
// its disk rather than in the statement; empty for the others.
QString SqliteFileReason(int primaryCode)
{
    switch (primaryCode) {
    case SQLITE_CORRUPT:
        return QStringLiteral("fisierul este deteriorat");
    case SQLITE_NOTADB:
        return QStringLiteral("fisierul nu este o baza de date");
    case SQLITE_FULL:
        return SystemErrorReason(ENOSPC);
    case SQLITE_IOERR:
        return SystemErrorReason(EIO);
    case SQLITE_READONLY:
        return QStringLiteral("fisierul sau discul este protejat la scriere");
    case SQLITE_CANTOPEN:
        return QStringLiteral("fisierul nu poate fi deschis");
    default:
        return {};
    }
}

// The database file named with why it cannot be used, SQLite's own words after.
QString SqliteFileMessage(const QString& file, const QString& reason, const QString& sqliteText)
{
    return QStringLiteral("Baza de date \"%1\": %2 (%3).").arg(QDir::toNativeSeparators(file), reason, sqliteText);
}

bool IsPostgresConnectionCode(const QString& code)
{
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02") ||
        code == QLatin1String("57P03");
}

bool IsMySqlConnectionCode(const QString& code)
{
    static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"), QStringLiteral("1927"),
        QStringLiteral("4031"), QStringLiteral("2055")};
    return codes.contains(code);
}

} // namespace

TSqlConnection::TSqlConnection()
    : FConnectionName(QStringLiteral("vitralo_sql_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

TSqlConnection::~TSqlConnection()
{
    if (FDatabase.isValid()) {
        FDatabase.close();
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
    }
}

QString TSqlConnection::SchemaName() const
{
    if (IsPostgreSQL()) {
        const QString schema = SpecificOptions.value(QStringLiteral("Schema"));
        return schema.isEmpty() ? QStringLiteral("public") : schema;
    }
    if (IsMySQL())
        return Database;
    return {};
}

void TSqlConnection::OpenDatabase()
{
    const QString driver = DriverName(ProviderName);
    if (driver.isEmpty())
        throw ESqlError(QStringLiteral("Unknown provider \"%1\"").arg(ProviderName), {}, TSqlFailure::Other);
    if (FDatabase.isValid() && FDatabase.driverName() != driver) {
        FDatabase.close();
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
    }
    if (!FDatabase.isValid())
        FDatabase = QSqlDatabase::addDatabase(driver, FConnectionName);
    FDatabase.setHostName(Server);
    FDatabase.setDatabaseName(Database);
    FDatabase.setUserName(Username);
    FDatabase.setPassword(Password);
    FDatabase.setPort(Port > 0 ? Port : -1);
    QStringList options;
    if (IsPostgreSQL()) {
        const QString application = SpecificOptions.value(QStringLiteral("ApplicationName"));
        if (!application.isEmpty())
            options << QStringLiteral("application_name=%1").arg(application);
        // The search path is part of every session, so it survives reconnects.
        options << QStringLiteral("options=-csearch_path=%1").arg(SchemaName());
        options << QStringLiteral("connect_timeout=10");
    } else if (IsSQLite()) {
        options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(LockWaitMs, 0));
    } else if (IsMySQL()) {
        options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10");
        // Rows matched, not rows changed, so that an update of equal values counts.
        options << QStringLiteral("CLIENT_FOUND_ROWS");
    }
    FDatabase.setConnectOptions(options.join(QLatin1Char(';')));
    if (!FDatabase.open()) {
        const QSqlError error = FDatabase.lastError();
        FDatabase.close();
        QString message = error.text();
        if (IsSQLite()) {
            QString reason = FileStateReason(Database, TFileAction::Create);
            if (reason.isEmpty())
                reason = SqliteFileReason(SQLITE_CANTOPEN);
            message = SqliteFileMessage(Database, reason, error.databaseText().trimmed());
        }
        throw ESqlError(message, error.nativeErrorCode(), TSqlFailure::Other);
    }
}

void TSqlConnection::Connect()
{
    OpenDatabase();
    FTransactionDepth = 0;
    try {
        if (IsSQLite()) {
            // Opening never reads the file; a damaged one shows on the first read.
            RunOnce(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
        } else if (IsPostgreSQL()) {
            const QString schema = SchemaName();
            if (!ExecScalar(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {schema}).isValid())
                RunOnce(QStringLiteral("CREATE SCHEMA \"%1\"")
                            .arg(QString(schema).replace(QLatin1Char('"'), QLatin1String("\"\""))),
                    {});
        }
    } catch (...) {
        FDatabase.close();
        throw;
    }
}

void TSqlConnection::Disconnect()
{
    if (FDatabase.isValid())
        FDatabase.close();
    FTransactionDepth = 0;
}

bool TSqlConnection::Connected() const { return FDatabase.isValid() && FDatabase.isOpen(); }

void TSqlConnection::Reconnect()
{
    Disconnect();
    Connect();
}

QVariant TSqlConnection::BindableValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return value;
    // A field holding an empty text is not Null, but the drivers bind a null
    // QString as SQL NULL: the table would then disagree with the dataset.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QStringLiteral("");
    if (IsSQLite()) {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    if (value.typeId() == QMetaType::QDateTime && IsMySQL())
        return value.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return value;
}

ESqlError TSqlConnection::MakeError(const QSqlError& error, const QString& context)
{
    QString code = error.nativeErrorCode();
    TSqlFailure failure = TSqlFailure::Other;
    if (IsSQLite()) {
        const int extended = SqliteExtendedCode(FDatabase);
        if (extended != 0)
            code = QString::number(extended);
        if (extended == SQLITE_CONSTRAINT_PRIMARYKEY || extended == SQLITE_CONSTRAINT_UNIQUE)
            failure = TSqlFailure::KeyViolation;
        else if ((extended & 0xff) == SQLITE_BUSY)
            failure = TSqlFailure::Busy;
    } else if (IsPostgreSQL()) {
        if (code == QLatin1String("23505"))
            failure = TSqlFailure::KeyViolation;
        else if (code == QLatin1String("55P03"))
            failure = TSqlFailure::Busy;
        else if (IsPostgresConnectionCode(code))
            failure = TSqlFailure::ConnectionLost;
    } else if (IsMySQL()) {
        if (code == QLatin1String("1062"))
            failure = TSqlFailure::KeyViolation;
        else if (IsMySqlConnectionCode(code))
            failure = TSqlFailure::ConnectionLost;
    }
    // A code from the server itself means the server is there; only a failure
    // without one (or a client-side one) is checked by asking the server. The
    // check must not run on a live session: a PostgreSQL transaction that
    // failed refuses every statement, the check included.
    const bool serverAnswered = IsPostgreSQL() ? !code.isEmpty() : IsMySQL() && code.toInt() > 0 && code.toInt() < 2000;
    if (failure == TSqlFailure::Other && !IsSQLite() && !serverAnswered && PingFails())
        failure = TSqlFailure::ConnectionLost;
    if (failure == TSqlFailure::Busy)
        return ESqlError(MesajRandOcupat, code, failure);
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.text().trimmed();
    if (message.isEmpty())
        message = context;
    if (IsSQLite()) {
        const QString reason = SqliteFileReason(code.toInt() & 0xff);
        if (!reason.isEmpty())
            message = SqliteFileMessage(Database, reason, message);
    }
    return ESqlError(message, code, failure);
}

bool TSqlConnection::PingFails()
{
    if (!FDatabase.isOpen())
        return true;
    QSqlQuery ping(FDatabase);
    return !ping.exec(QStringLiteral("SELECT 1"));
}

QSqlQuery TSqlConnection::RunOnce(const QString& sql, const QVariantList& params)
{
    if (!Connected())
        throw ESqlError(QStringLiteral("Not connected"), {}, TSqlFailure::ConnectionLost);
    if (Monitor)
        Monitor(sql);
    QSqlQuery query(FDatabase);
    query.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (const QVariant& value : params)
                query.addBindValue(BindableValue(value));
            ok = query.exec();
        }
    }
    if (!ok)
        throw MakeError(query.lastError(), sql);
    return query;
}

QSqlQuery TSqlConnection::Execute(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = ExecuteOnce(sql, params);
    if (IsPostgreSQL())
        KeepSequencesAhead(sql);
    return query;
}

QVariant TSqlConnection::InsertReturningKey(
    const QString& insertSql, const QVariantList& params, const QString& keyColumn)
{
    if (!IsPostgreSQL())
        return Execute(insertSql, params).lastInsertId();
    QSqlQuery query = Execute(insertSql + QStringLiteral(" RETURNING ") + keyColumn, params);
    return query.next() ? query.value(0) : QVariant();
}

void TSqlConnection::KeepSequencesAhead(const QString& sql)
{
    static const QRegularExpression structure(
        QStringLiteral(R"(^\s*(CREATE|ALTER|DROP)\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+([\w."]+)\s*\(([^)]*)\))"), QRegularExpression::CaseInsensitiveOption);
    if (structure.match(sql).hasMatch()) {
        FSerialColumns.clear();
        return;
    }
    static const QRegularExpression returning(
        QStringLiteral(R"(\bRETURNING\b)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = insert.match(sql);
    // An insert that reads back its key let the sequence make it; its result must be read before
    // another statement runs.
    if (!match.hasMatch() || returning.match(sql).hasMatch())
        return;
    const QString table = match.captured(1).remove(QLatin1Char('"'));
    auto serial = FSerialColumns.find(table.toLower());
    if (serial == FSerialColumns.end()) {
        QStringList columns;
        for (const TSqlColumnInfo& column : TableColumns(table))
            if (column.AutoIncrement)
                columns << column.Name.toLower();
        serial = FSerialColumns.insert(table.toLower(), columns);
    }
    if (serial->isEmpty())
        return;
    for (QString column : match.captured(2).split(QLatin1Char(','))) {
        column = column.trimmed().remove(QLatin1Char('"')).toLower();
        if (!serial->contains(column))
            continue;
        // Never moved back: keys of deleted rows are not handed out again.
        RunOnce(QStringLiteral("SELECT setval(s, GREATEST((SELECT MAX(%1) FROM %2), "
                               "COALESCE(pg_sequence_last_value(s), 1), 1)) "
                               "FROM (SELECT pg_get_serial_sequence(?, ?)::regclass AS s) AS q")
                    .arg(column, table),
            {table, column});
    }
}

QSqlQuery TSqlConnection::ExecuteOnce(const QString& sql, const QVariantList& params)
{
    try {
        return RunOnce(sql, params);
    } catch (const ESqlError& error) {
        if (!error.IsConnectionLost() || !OnConnectionLost)
            throw;
        const bool inTransaction = InTransaction();
        if (!OnConnectionLost(error))
            throw;
        Reconnect();
        // Work of a broken transaction is gone: re-running one statement of it
        // would commit half of it.
        if (inTransaction)
            throw ESqlError(error.Message(), error.NativeCode(), TSqlFailure::ConnectionLost);
        return RunOnce(sql, params);
    }
}

QVariant TSqlConnection::ExecScalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = Execute(sql, params);
    if (query.next())
        return query.value(0);
    return {};
}

void TSqlConnection::StartTransaction()
{
    if (FTransactionDepth == 0) {
        if (!Connected())
            throw ESqlError(QStringLiteral("Not connected"), {}, TSqlFailure::ConnectionLost);
        if (IsSQLite())
            RunOnce(QStringLiteral("BEGIN IMMEDIATE"), {});
        else if (!FDatabase.transaction())
            throw MakeError(FDatabase.lastError(), QStringLiteral("BEGIN"));
    } else {
        RunOnce(QStringLiteral("SAVEPOINT vitralo_sp%1").arg(FTransactionDepth), {});
    }
    ++FTransactionDepth;
}

void TSqlConnection::Commit()
{
    if (FTransactionDepth == 0)
        return;
    if (FTransactionDepth == 1) {
        if (!FDatabase.commit()) {
            const ESqlError error = MakeError(FDatabase.lastError(), QStringLiteral("COMMIT"));
            FDatabase.rollback();
            FTransactionDepth = 0;
            RolledBack();
            throw error;
        }
    } else {
        RunOnce(QStringLiteral("RELEASE SAVEPOINT vitralo_sp%1").arg(FTransactionDepth - 1), {});
    }
    --FTransactionDepth;
    // What a committed level wrote can still be undone by the levels around it.
    for (TRollbackListener& entry : FRollbackListeners)
        entry.Depth = std::min(entry.Depth, FTransactionDepth);
    if (FTransactionDepth == 0)
        FRollbackListeners.clear();
}

void TSqlConnection::Rollback()
{
    if (FTransactionDepth == 0)
        return;
    --FTransactionDepth;
    if (FTransactionDepth == 0) {
        FDatabase.rollback();
    } else {
        const QString name = QStringLiteral("vitralo_sp%1").arg(FTransactionDepth);
        RunOnce(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name, {});
        RunOnce(QStringLiteral("RELEASE SAVEPOINT ") + name, {});
    }
    RolledBack();
}

int TSqlConnection::AddRollbackListener(std::function<void()> listener)
{
    const int id = FNextListenerId++;
    FRollbackListeners.push_back({id, FTransactionDepth, std::move(listener)});
    return id;
}

void TSqlConnection::RemoveRollbackListener(int id)
{
    std::erase_if(FRollbackListeners, [id](const TRollbackListener& entry) { return entry.Id == id; });
}

void TSqlConnection::RolledBack()
{
    std::vector<std::function<void()>> due;
    std::erase_if(FRollbackListeners, [&](TRollbackListener& entry) {
        if (entry.Depth <= FTransactionDepth)
            return false;
        due.push_back(std::move(entry.Listener));
        return true;
    });
    for (const auto& listener : due)
        listener();
}

QStringList TSqlConnection::TableNames()
{
    QSqlQuery query;
    if (IsSQLite())
        query = Execute(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT "
                                       "LIKE 'sqlite\\_%' ESCAPE '\\'"));
    else if (IsPostgreSQL())
        query = Execute(
            QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ?"), {SchemaName()});
    else
        query = Execute(
            QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ?"), {SchemaName()});
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

std::vector<TSqlColumnInfo> TSqlConnection::TableColumns(const QString& table)
{
    const QString bare = BareTableName(table);
    QString schema = TableQualifier(table);
    if (schema.isEmpty())
        schema = SchemaName();
    std::vector<TSqlColumnInfo> columns;
    if (IsSQLite()) {
        const QString create = ExecScalar(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"), {bare})
                                   .toString();
        const bool autoIncrement = create.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        QString quoted = bare;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        QSqlQuery query = Execute(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
        while (query.next()) {
            TSqlColumnInfo info = DescribeDeclaredType(ProviderName, query.value(2).toString());
            info.Name = query.value(1).toString();
            info.NotNull = query.value(3).toInt() != 0;
            const bool key = query.value(5).toInt() == 1;
            if (key && autoIncrement && info.DeclaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                info.FieldType = ftAutoInc;
                info.AutoIncrement = true;
            }
            columns.push_back(info);
        }
    } else if (IsPostgreSQL()) {
        QSqlQuery query = Execute(
            QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_precision, numeric_scale, "
                           "is_nullable, column_default FROM information_schema.columns "
                           "WHERE table_schema = ? AND lower(table_name) = lower(?) ORDER BY ordinal_position"),
            {schema, bare});
        while (query.next()) {
            QString declared = query.value(1).toString();
            if (!query.value(2).isNull())
                declared += QStringLiteral("(%1)").arg(query.value(2).toInt());
            else if (declared == QLatin1String("numeric") && !query.value(3).isNull())
                declared += QStringLiteral("(%1,%2)").arg(query.value(3).toInt()).arg(query.value(4).toInt());
            TSqlColumnInfo info = DescribeDeclaredType(ProviderName, declared);
            info.Name = query.value(0).toString();
            info.NotNull = query.value(5).toString() == QLatin1String("NO");
            if (query.value(6).toString().startsWith(QLatin1String("nextval("))) {
                info.FieldType = ftAutoInc;
                info.AutoIncrement = true;
            }
            columns.push_back(info);
        }
    } else if (IsMySQL()) {
        QSqlQuery query =
            Execute(QStringLiteral("SELECT column_name, column_type, is_nullable, extra, character_set_name FROM "
                                   "information_schema.columns "
                                   "WHERE table_schema = ? AND lower(table_name) = lower(?) ORDER BY ordinal_position"),
                {schema, bare});
        while (query.next()) {
            TSqlColumnInfo info = DescribeDeclaredType(ProviderName, query.value(1).toString());
            info.Name = query.value(0).toString();
            info.NotNull = query.value(2).toString() == QLatin1String("NO");
            info.CharacterSet = query.value(4).toString();
            if (query.value(3).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive)) {
                info.FieldType = ftAutoInc;
                info.AutoIncrement = true;
            }
            if (info.CharacterSet == QLatin1String("latin1")) {
                if (info.FieldType == ftWideString)
                    info.FieldType = ftString;
                else if (info.FieldType == ftWideMemo)
                    info.FieldType = ftMemo;
            }
            columns.push_back(info);
        }
    }
    return columns;
}

void TSqlConnection::AddColumnSpellings(const QStringList& names)
{
    for (const QString& name : names)
        FSpellings.insert(name.toLower(), name);
}

QString TSqlConnection::SpelledColumn(const QString& name) const { return FSpellings.value(name.toLower(), name); }

TSqlTransaction::TSqlTransaction(TSqlConnection& connection) : FConnection(connection)
{
    FConnection.StartTransaction();
    FDepth = FConnection.TransactionDepth();
}

TSqlTransaction::~TSqlTransaction()
{
    if (FDone || FConnection.TransactionDepth() != FDepth)
        return;
    try {
        FConnection.Rollback();
    } catch (...) {
        // The connection is gone; its transaction went with it.
    }
}

void TSqlTransaction::Commit()
{
    FConnection.Commit();
    FDone = true;
}

QString BareTableName(const QString& table)
{
    const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? table : table.mid(dot + 1);
}

QString TableQualifier(const QString& table)
{
    const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : table.left(dot);
}

TSqlColumnInfo DescribeDeclaredType(const QString& /*provider*/, const QString& declaredType)
{
    TSqlColumnInfo info;
    info.DeclaredType = declaredType;
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*(unsigned)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(declaredType);
    const QString base = match.hasMatch() ? match.captured(1).toLower() : declaredType.trimmed().toLower();
    const int size = match.hasMatch() ? match.captured(2).toInt() : 0;
    const int scale = match.hasMatch() ? match.captured(3).toInt() : 0;
    auto set = [&info](TFieldType type, int fieldSize = 0, int fieldScale = 0) {
        info.FieldType = type;
        info.Size = fieldSize;
        info.Scale = fieldScale;
    };
    if (base == QLatin1String("varchar") || base == QLatin1String("character varying") ||
        base == QLatin1String("char") || base == QLatin1String("character") || base == QLatin1String("nvarchar") ||
        base == QLatin1String("nchar"))
        set(ftWideString, size);
    else if (base.contains(QLatin1String("text")) || base == QLatin1String("clob"))
        set(ftWideMemo);
    else if (base == QLatin1String("smallint") || base == QLatin1String("tinyint"))
        set(ftSmallint);
    else if (base == QLatin1String("bigint"))
        set(ftLargeint);
    else if (base == QLatin1String("integer") || base == QLatin1String("int") || base == QLatin1String("mediumint"))
        set(ftInteger);
    else if (base == QLatin1String("numeric") || base == QLatin1String("decimal"))
        set(ftFloat, size, scale);
    else if (base == QLatin1String("real") || base == QLatin1String("float") || base == QLatin1String("double") ||
        base == QLatin1String("double precision"))
        set(ftFloat);
    else if (base == QLatin1String("date"))
        set(ftDate);
    else if (base == QLatin1String("datetime") || base.startsWith(QLatin1String("timestamp")))
        set(ftDateTime);
    else if (base.contains(QLatin1String("blob")) || base == QLatin1String("bytea") ||
        base == QLatin1String("varbinary"))
        set(ftBlob);
    else
        set(ftWideString);
    return info;
}

} // namespace vitralo

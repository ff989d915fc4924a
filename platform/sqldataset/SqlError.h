#pragma once

#include "platform/dataset/DataSetError.h"

#include <QString>

namespace vitralo {

// What kind of failure a server reported, read from its native error code.
enum class TSqlFailure {
    Other,
    KeyViolation, // SQLite 1555/2067, PostgreSQL 23505, MySQL 1062
    ConnectionLost, // the server went away or ended the session
    Busy, // another connection held a lock past the wait (SQLite 5, PostgreSQL 55P03)
};

// A lock or turn of the database that another connection held past the wait.
inline const QString MesajRandOcupat =
    QStringLiteral("Alt calculator lucreaza acum cu aceleasi date. Incercati din nou.");

// A statement or connection failed on the server. The message is the server's
// own text; the code is the driver's native error code (SQLSTATE on PostgreSQL).
class ESqlError : public EDatabaseError {
public:
    ESqlError(const QString& message, const QString& nativeCode, TSqlFailure failure)
        : EDatabaseError(message), FNativeCode(nativeCode), FFailure(failure)
    {
    }
    const QString& NativeCode() const { return FNativeCode; }
    TSqlFailure Failure() const { return FFailure; }
    bool IsKeyViolation() const { return FFailure == TSqlFailure::KeyViolation; }
    bool IsConnectionLost() const { return FFailure == TSqlFailure::ConnectionLost; }

private:
    QString FNativeCode;
    TSqlFailure FFailure;
};

} // namespace vitralo

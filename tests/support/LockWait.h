#pragma once
// Two workstations whose work truly overlaps: the first holds its turn or its
// transaction until the second is seen waiting for it on the server.

#include "DatabaseTestSupport.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vitralo::testing {

// Watches the sessions of a test database from a connection of its own, so
// that what it reads is never a snapshot of a transaction under way.
class TLockWatch {
public:
    explicit TLockWatch(const TTestDatabase& database)
    {
        if (database.Kind() == TServerKind::SQLite)
            return;
        FObserver = database.NewConnection();
        FObserver->Connect();
    }

    // Waits until the session waits for a row lock or a named lock another
    // session holds. False when `finished` says the session's work ended
    // first. SQLite has no sessions to watch: its writers wait for the file's
    // lock, which the caller holds; this returns at once.
    bool WaitUntilWaiting(const QVariant& session, const std::function<bool()>& finished)
    {
        if (!FObserver)
            return true;
        const QDeadlineTimer deadline(60'000);
        while (!Waits(session)) {
            if (finished())
                return false;
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "the second workstation never waited";
                return false;
            }
            // MariaDB fills its table of transactions anew only when it was
            // last read more than 0.1 s before.
            QThread::msleep(FObserver->IsMySQL() ? 150 : 5);
        }
        return true;
    }

private:
    bool Waits(const QVariant& session)
    {
        if (FObserver->IsPostgreSQL())
            return FObserver
                       ->ExecScalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                   "WHERE pid = ? AND wait_event_type = 'Lock'"),
                           {session})
                       .toInt() > 0;
        return FObserver
                   ->ExecScalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                               "WHERE trx_mysql_thread_id = ? AND trx_state = 'LOCK WAIT') + "
                                               "(SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                               "WHERE ID = ? AND STATE = 'User lock')"),
                       {session, session})
                   .toInt() > 0;
    }

    std::unique_ptr<TSqlConnection> FObserver;
};

} // namespace vitralo::testing

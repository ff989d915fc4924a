#pragma once
// A second workstation of the test's database, on a connection and a thread
// of its own, whose work truly overlaps the first's: the test starts it while
// the first holds its transaction open and goes on only once the second is
// waiting for the first. PostgreSQL and MariaDB show that wait (a lock not yet
// granted); SQLite cannot, so there the second counts as waiting once it has
// sent the BEGIN that takes the write lock the first holds.

#include "DatabaseTestSupport.h"
#include "platform/sqldataset/SqlConnection.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

namespace vitralo::testing {

class TSecondWorkstation {
public:
    // Starts `work` at once on a connection of its own, made and used on
    // the second's thread only, as Qt's connections must be.
    TSecondWorkstation(const TTestDatabase& database, std::function<void(TSqlConnection&)> work) : FDatabase(database)
    {
        FWork = std::async(std::launch::async, [this, work = std::move(work)] {
            std::unique_ptr<TSqlConnection> connection = FDatabase.NewConnection();
            try {
                connection->Connect();
                QVariant session;
                if (FDatabase.Kind() == TServerKind::PostgreSQL)
                    session = connection->ExecScalar(QStringLiteral("SELECT pg_backend_pid()"));
                else if (FDatabase.Kind() == TServerKind::MySQL)
                    session = connection->ExecScalar(QStringLiteral("SELECT CONNECTION_ID()"));
                FSession.set_value(session);
            } catch (...) {
                FSession.set_exception(std::current_exception());
                throw;
            }
            connection->Monitor = [this](const QString& sql) {
                if (sql.startsWith(QStringLiteral("BEGIN")))
                    FBegan = true;
            };
            work(*connection);
        });
    }
    ~TSecondWorkstation()
    {
        if (FWork.valid())
            FWork.wait();
    }
    TSecondWorkstation(const TSecondWorkstation&) = delete;
    TSecondWorkstation& operator=(const TSecondWorkstation&) = delete;

    // Returns once the second waits for the first; fails the test when it
    // ended without waiting, or is still not seen waiting after a minute (a
    // bound for a loaded machine, not a pause: the check runs every few ms).
    void WaitUntilItWaits()
    {
        const QVariant session = FSession.get_future().get();
        std::unique_ptr<TSqlConnection> observer;
        if (session.isValid()) {
            observer = FDatabase.NewConnection();
            observer->Connect();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (FWork.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                ADD_FAILURE() << "the second workstation ended without waiting for the first";
                return;
            }
            if (observer ? Waits(*observer, session) : FBegan.load())
                return;
            QThread::msleep(5);
        }
        ADD_FAILURE() << "the second workstation is not seen waiting for the first";
    }

    // Waits for the second to end and passes its failure on.
    void Finish() { FWork.get(); }

private:
    bool Waits(TSqlConnection& observer, const QVariant& session) const
    {
        if (FDatabase.Kind() == TServerKind::PostgreSQL)
            return observer
                       .ExecScalar(
                           QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"), {session})
                       .toInt() > 0;
        // A named lock, a table's lock, or a row's lock inside InnoDB.
        return observer
                   .ExecScalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                              "WHERE ID = ? AND STATE LIKE '%lock%') + "
                                              "(SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                              "WHERE trx_mysql_thread_id = ? AND trx_state = 'LOCK WAIT')"),
                       {session, session})
                   .toInt() > 0;
    }

    const TTestDatabase& FDatabase;
    std::promise<QVariant> FSession; // the server's number of the second's session
    std::atomic<bool> FBegan {false};
    std::future<void> FWork;
};

} // namespace vitralo::testing

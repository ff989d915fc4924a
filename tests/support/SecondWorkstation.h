#pragma once
// A second workstation of the test's database, on a connection and a thread
// of its own, whose work truly overlaps the first's: the test starts it while
// the first holds its transaction open and goes on only once the second is
// waiting for the first. PostgreSQL and MariaDB show that wait (a lock not yet
// granted); SQLite cannot, so there the second counts as waiting once it has
// sent the BEGIN that takes the write lock the first holds.

#include "DatabaseTestSupport.h"
#include "LockWait.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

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
                FSession.set_value(SessionId(*connection));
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
        bool ended = false;
        const auto finished = [this, &ended] {
            ended = FWork.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            return ended;
        };
        if (session.isValid()) {
            TLockWatch(FDatabase).WaitUntilWaiting(session, finished);
        } else {
            const QDeadlineTimer deadline(60'000);
            while (!FBegan && !finished() && !deadline.hasExpired())
                QThread::msleep(5);
            if (!FBegan && !ended)
                ADD_FAILURE() << "the second workstation never began its transaction";
        }
        if (ended)
            ADD_FAILURE() << "the second workstation ended without waiting for the first";
    }

    // Waits for the second to end and passes its failure on.
    void Finish() { FWork.get(); }

private:
    const TTestDatabase& FDatabase;
    std::promise<QVariant> FSession; // the server's number of the second's session
    std::atomic<bool> FBegan {false};
    std::future<void> FWork;
};

} // namespace vitralo::testing

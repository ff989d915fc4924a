#include "platform/instance/SingleInstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace vitralo;

namespace {

QString UniqueName()
{
    return SingleInstanceName("instance-test", QDir::tempPath() + "/" + QUuid::createUuid().toString(QUuid::Id128));
}

qint64 PidOfEndedProcess()
{
    QProcess process;
    process.start("true", {});
    EXPECT_TRUE(process.waitForStarted());
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return pid;
}

} // namespace

TEST(SingleInstanceGuard, NameDependsOnProgramAndDataRoot)
{
    const QString name = SingleInstanceName("Vitralo", "/data/a");
    EXPECT_EQ(name, SingleInstanceName("Vitralo", "/data/a/"));
    EXPECT_NE(name, SingleInstanceName("Vitralo", "/data/b"));
    EXPECT_NE(name, SingleInstanceName("Lentrix", "/data/a"));
    EXPECT_TRUE(name.startsWith("vitralo-"));
}

TEST(SingleInstanceGuard, SecondGuardFailsAndAsksTheFirstToComeToTheFront)
{
    const QString name = UniqueName();
    EXPECT_FALSE(IsInstanceRunning(name));
    {
        TSingleInstanceGuard first(name);
        QSignalSpy activations(&first, &TSingleInstanceGuard::ActivationRequested);
        ASSERT_TRUE(first.TryAcquire());
        EXPECT_TRUE(IsInstanceRunning(name));

        TSingleInstanceGuard second(name);
        EXPECT_FALSE(second.TryAcquire());
        EXPECT_FALSE(second.IsPrimary());
        ASSERT_TRUE(activations.wait(5000));
        EXPECT_EQ(activations.count(), 1);

        // A mere query is no request to come to the front.
        EXPECT_TRUE(IsInstanceRunning(name));
        EXPECT_FALSE(activations.wait(200));
    }
    EXPECT_FALSE(IsInstanceRunning(name));
    TSingleInstanceGuard later(name);
    EXPECT_TRUE(later.TryAcquire());
}

TEST(SingleInstanceGuard, LockAndSocketLeftByADeadOwnerAreTakenOver)
{
    const QString name = UniqueName();
    QByteArray lockContents;
    QString lockPath;
    {
        TSingleInstanceGuard crashed(name);
        ASSERT_TRUE(crashed.TryAcquire());
        lockPath = crashed.LockFilePath();
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        lockContents = file.readAll();
    }
    // Rewrite the lock as a process that has ended would have left it, with its
    // socket file still in place.
    const int firstLineEnd = lockContents.indexOf('\n');
    ASSERT_GT(firstLineEnd, 0);
    lockContents.replace(0, firstLineEnd, QByteArray::number(PidOfEndedProcess()));
    QFile lockFile(lockPath);
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.write(lockContents);
    lockFile.close();
    QFile socketFile(QDir(QDir::tempPath()).filePath(name));
    ASSERT_TRUE(socketFile.open(QIODevice::WriteOnly));
    socketFile.close();

    EXPECT_FALSE(IsInstanceRunning(name));
    TSingleInstanceGuard heir(name);
    QSignalSpy activations(&heir, &TSingleInstanceGuard::ActivationRequested);
    ASSERT_TRUE(heir.TryAcquire());

    TSingleInstanceGuard another(name);
    EXPECT_FALSE(another.TryAcquire());
    EXPECT_TRUE(activations.wait(5000));
}

TEST(SingleInstanceGuard, LockHeldByALiveProcessCountsAsRunningWithoutItsSocket)
{
    const QString name = UniqueName();
    TSingleInstanceGuard holder(name);
    ASSERT_TRUE(holder.TryAcquire());
    QLocalServer::removeServer(name); // the socket gone, the owner alive
    EXPECT_TRUE(IsInstanceRunning(name));
    TSingleInstanceGuard second(name);
    EXPECT_FALSE(second.TryAcquire());
}

TEST(SingleInstanceGuard, ReleaseHandsTheGuardOverWhileTheProcessRuns)
{
    const QString name = UniqueName();
    TSingleInstanceGuard first(name);
    ASSERT_TRUE(first.TryAcquire());
    first.Release();
    EXPECT_FALSE(first.IsPrimary());
    EXPECT_FALSE(IsInstanceRunning(name));
    first.Release(); // twice is harmless

    TSingleInstanceGuard next(name);
    EXPECT_TRUE(next.TryAcquire()) << "the copy a restart starts takes over";
    EXPECT_TRUE(IsInstanceRunning(name));
}

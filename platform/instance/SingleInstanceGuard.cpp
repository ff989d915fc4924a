#include "platform/instance/SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace vitralo {

namespace {

const QByteArray ActivationRequest = "activate\n";
constexpr int SocketWaitMs = 1000;

QString LockPathFor(const QString& name) { return QDir(QDir::tempPath()).filePath(name + ".lock"); }

bool ProcessIsAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool ServerAnswers(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool connected = socket.waitForConnected(SocketWaitMs);
    socket.abort();
    return connected;
}

} // namespace

QString SingleInstanceName(const QString& program, const QString& dataRoot)
{
    // The user id and the data root keep apart users and test runs that share /tmp.
    const QByteArray identity =
        QByteArray::number(static_cast<qulonglong>(::getuid())) + ':' + QDir::cleanPath(dataRoot).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16);
    return program.toLower() + "-" + QString::fromLatin1(digest);
}

bool IsInstanceRunning(const QString& name)
{
    if (ServerAnswers(name))
        return true;
    QLockFile lock(LockPathFor(name));
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (!lock.getLockInfo(&pid, &hostName, &appName))
        return false;
    return hostName == QSysInfo::machineHostName() && ProcessIsAlive(pid);
}

TSingleInstanceGuard::TSingleInstanceGuard(const QString& name, QObject* parent)
    : QObject(parent), FName(name), FLock(LockPathFor(name))
{
    // Held for the program's whole life: only a dead owner makes the lock stale.
    FLock.setStaleLockTime(0);
}

TSingleInstanceGuard::~TSingleInstanceGuard() { Release(); }

void TSingleInstanceGuard::Release()
{
    if (FServer) {
        FServer->close();
        FServer.reset();
    }
    if (FPrimary)
        FLock.unlock();
    FPrimary = false;
}

QString TSingleInstanceGuard::LockFilePath() const { return LockPathFor(FName); }

bool TSingleInstanceGuard::TryAcquire()
{
    if (FPrimary)
        return true;
    if (!FLock.tryLock(0) && FLock.error() == QLockFile::LockFailedError) {
        QLocalSocket socket;
        socket.connectToServer(FName);
        if (socket.waitForConnected(SocketWaitMs)) {
            socket.write(ActivationRequest);
            socket.waitForBytesWritten(SocketWaitMs);
            socket.disconnectFromServer();
        }
        return false;
    }
    // A lock that cannot be written at all (no temporary folder) must not keep the
    // program from starting; it then runs unguarded.
    FPrimary = true;
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left by a crashed owner is stale.
    QLocalServer::removeServer(FName);
    connect(FServer.get(), &QLocalServer::newConnection, this, &TSingleInstanceGuard::OnNewConnection);
    FServer->listen(FName);
    return true;
}

void TSingleInstanceGuard::OnNewConnection()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readRequest = [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == ActivationRequest)
                emit ActivationRequested();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        readRequest();
    }
}

} // namespace vitralo

#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace vitralo {

// Name shared by every copy of a program started by one user on one data root:
// the lock file and the local socket are both derived from it. Vitralo guards
// itself as SingleInstanceName("Vitralo", DataRoot5()); the update program looks
// for that name before it starts an installer.
QString SingleInstanceName(const QString& program, const QString& dataRoot);

// True while a program holding the guard of that name runs (its socket answers
// or its lock is held by a live process). Takes no lock itself.
bool IsInstanceRunning(const QString& name);

// Keeps a second copy of a program from running: the first holds a lock file and
// listens on a per-user local socket; a later one finds the lock taken, asks the
// first through the socket to come to the front, and is told to end.
class TSingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstanceGuard(const QString& name, QObject* parent = nullptr);
    ~TSingleInstanceGuard() override;

    // True when this process is now the one instance. False when another holds the
    // guard; that one has then been asked to come to the front.
    bool TryAcquire();
    bool IsPrimary() const { return FPrimary; }
    // Gives the guard up while this process still runs (a restart hands over to
    // the copy it starts); the destructor does the same. Nothing when not held.
    void Release();

    QString LockFilePath() const;
    QString ServerName() const { return FName; }

signals:
    // A later start asked this instance to come to the front.
    void ActivationRequested();

private:
    void OnNewConnection();

    QString FName;
    QLockFile FLock;
    std::unique_ptr<QLocalServer> FServer;
    bool FPrimary = false;
};

} // namespace vitralo

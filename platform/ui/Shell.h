#pragma once

#include <QString>
#include <QStringList>

namespace vitralo {

// Every program, document or address the system starts goes through this seam.
class IShell {
public:
    virtual ~IShell() = default;

    // Starts a program without waiting for it; false when it cannot be started.
    virtual bool StartDetached(
        const QString& program, const QStringList& arguments, const QString& workingDirectory = QString()) = 0;
    // Starts a program and waits, without time limit, until it ends. The exit
    // code, or -1 when it could not be started or did not end normally.
    virtual int RunAndWait(
        const QString& program, const QStringList& arguments, const QString& workingDirectory = QString()) = 0;
    // Opens a file with the desktop's program for it, or an address
    // ("https:", "mailto:"); false when nothing could open it.
    virtual bool OpenDocument(const QString& fileOrAddress) = 0;
    // Starts a new instance of the running program, without arguments; the
    // caller then ends this one. False when it cannot be started.
    virtual bool RestartProgram() = 0;
};

// The process-wide shell: QProcess and the desktop services unless a test put
// another in place.
IShell& Shell();
// Installs a shell (nullptr: the real one again) and returns the previous one.
IShell* SetShell(IShell* shell);

} // namespace vitralo

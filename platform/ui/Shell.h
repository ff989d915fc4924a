#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
    // Opens it as OpenDocument does, and calls onLauncherFailure later, from
    // the event loop, when the desktop's launcher then fails: it finds no
    // program for the file, or crashes. A launcher still running is no
    // failure, as some run the program they start in the foreground. A shell
    // that cannot tell only opens.
    virtual bool OpenDocumentWatched(const QString& fileOrAddress, std::function<void()> /*onLauncherFailure*/)
    {
        return OpenDocument(fileOrAddress);
    }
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

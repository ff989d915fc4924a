#include "platform/ui/Shell.h"

#include "platform/service/ReplaceableService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace vitralo {

namespace {

// Starts the launcher without waiting for it: false when it cannot start.
// The process deletes itself when the launcher ends. One still running when
// the program ends is left to run: for some desktops it is the editor.
bool StartLauncher(const QString& launcher, const QString& target, std::function<void()> onFailure)
{
    auto* process = new QProcess;
    process->setProgram(launcher);
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    // Its output goes where this program's goes, through no pipe of ours: the
    // editor it starts must not die of a closed pipe when this program ends.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
        [process, onFailure = std::move(onFailure)](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            if ((status != QProcess::NormalExit || exitCode != 0) && onFailure)
                onFailure();
        });
    process->start();
    if (process->waitForStarted(-1))
        return true;
    delete process;
    return false;
}

class TQtShell : public IShell {
public:
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override
    {
        return QProcess::startDetached(program, arguments, workingDirectory);
    }

    int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingDirectory) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        if (!process.waitForStarted(-1))
            return -1;
        process.waitForFinished(-1);
        if (process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    bool OpenDocument(const QString& fileOrAddress) override { return OpenDocumentWatched(fileOrAddress, {}); }

    bool OpenDocumentWatched(const QString& fileOrAddress, std::function<void()> onLauncherFailure) override
    {
        const QUrl url = QFileInfo::exists(fileOrAddress) ? QUrl::fromLocalFile(fileOrAddress)
                                                          : QUrl(fileOrAddress, QUrl::TolerantMode);
        // The desktop services start the launcher detached and call that
        // success: its failure would reach nobody. Run it here to see its end.
        const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (launcher.isEmpty())
            return QDesktopServices::openUrl(url);
        // A file's path drops what follows it in an address: the topic of a
        // help page ("#context-N") or a query. Those go as the whole address.
        const bool plainFile = url.isLocalFile() && !url.hasFragment() && !url.hasQuery();
        return StartLauncher(
            launcher, plainFile ? url.toLocalFile() : url.toString(QUrl::FullyEncoded), std::move(onLauncherFailure));
    }

    bool RestartProgram() override { return QProcess::startDetached(QCoreApplication::applicationFilePath(), {}); }
};

TReplaceableService<IShell, TQtShell> shellService;

} // namespace

IShell& Shell() { return shellService.Current(); }

IShell* SetShell(IShell* shell) { return shellService.Install(shell); }

} // namespace vitralo

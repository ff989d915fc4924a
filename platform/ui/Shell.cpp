#include "platform/ui/Shell.h"

#include "platform/service/ReplaceableService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace vitralo {

namespace {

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

    bool OpenDocument(const QString& fileOrAddress) override
    {
        const QUrl url = QFileInfo::exists(fileOrAddress) ? QUrl::fromLocalFile(fileOrAddress)
                                                          : QUrl(fileOrAddress, QUrl::TolerantMode);
        return QDesktopServices::openUrl(url);
    }

    bool RestartProgram() override { return QProcess::startDetached(QCoreApplication::applicationFilePath(), {}); }
};

TReplaceableService<IShell, TQtShell> shellService;

} // namespace

IShell& Shell() { return shellService.Current(); }

IShell* SetShell(IShell* shell) { return shellService.Install(shell); }

} // namespace vitralo

#pragma once

#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <deque>
#include <vector>

namespace vitralo {

// A prompt that answers from a script and records what was asked. Made, it
// becomes the current prompt; destroyed, it puts the previous one back. A
// question without a scripted answer fails the test and is answered as if
// the box had been closed (Cancel, No or OK; inputs cancelled).
class ScriptedUserPrompt : public IUserPrompt {
public:
    enum class Kind { Ask, InputText, InputNumber, InputDate, OpenFileName, SaveFileName, FolderName };

    struct Call {
        Kind kind = Kind::Ask;
        QString text; // the message or prompt, as passed (CR LF kept)
        QString caption;
        TMsgIcon icon = TMsgIcon::None;
        TMsgButtons buttons = TMsgButtons::OK;
        QVariant initial; // initial value or file name of an input
        QString folder; // start folder of a file or folder choice
        QString filter;
    };

    ScriptedUserPrompt();
    ~ScriptedUserPrompt() override;
    ScriptedUserPrompt(const ScriptedUserPrompt&) = delete;
    ScriptedUserPrompt& operator=(const ScriptedUserPrompt&) = delete;

    // Answers, used in order by the calls of the matching kind.
    ScriptedUserPrompt& Answer(TMsgResult result);
    ScriptedUserPrompt& AnswerText(const QString& text);
    ScriptedUserPrompt& AnswerNumber(double value);
    ScriptedUserPrompt& AnswerDate(const QDate& date);
    ScriptedUserPrompt& AnswerFile(const QString& fileOrFolder); // open, save and folder choices
    ScriptedUserPrompt& CancelInput(); // the next input of any kind is cancelled

    const std::vector<Call>& Calls() const { return FCalls; }
    // The texts of the Ask calls, in order.
    QStringList Messages() const;
    int UnusedAnswers() const;

    TMsgResult Ask(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) override;
    std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& initial) override;
    std::optional<double> InputNumber(const QString& caption, const QString& prompt, double initial, double minimum,
        double maximum, int decimals) override;
    std::optional<QDate> InputDate(const QString& caption, const QString& prompt, const QDate& initial) override;
    std::optional<QString> OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    std::optional<QString> SaveFileName(const QString& caption, const QString& folder, const QString& fileName,
        const QString& filter, const QString& defaultExtension) override;
    std::optional<QString> FolderName(const QString& caption, const QString& folder) override;

private:
    std::optional<QVariant> NextInput(const Call& call);

    std::deque<TMsgResult> FAnswers;
    std::deque<std::optional<QVariant>> FInputs; // nullopt: cancelled
    std::vector<Call> FCalls;
    IUserPrompt* FPrevious = nullptr;
};

// A shell that starts nothing: it records every request and gives the scripted
// results. Made, it becomes the current shell; destroyed, it puts the previous
// one back.
class ScriptedShell : public IShell {
public:
    enum class Kind { StartDetached, RunAndWait, OpenDocument, RestartProgram };

    struct Call {
        Kind kind = Kind::StartDetached;
        QString program; // or the document / address
        QStringList arguments;
        QString workingDirectory;
    };

    ScriptedShell();
    ~ScriptedShell() override;
    ScriptedShell(const ScriptedShell&) = delete;
    ScriptedShell& operator=(const ScriptedShell&) = delete;

    // Results of the next RunAndWait calls in order; 0 once they are used up.
    ScriptedShell& ExitCode(int code);
    // What StartDetached, OpenDocument and RestartProgram report.
    bool startsSucceed = true;
    // A document opened with OpenDocumentWatched then has its launcher fail:
    // the failure is reported from the event loop, as the real shell does.
    bool launcherFails = false;

    const std::vector<Call>& Calls() const { return FCalls; }

    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory) override;
    int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingDirectory) override;
    bool OpenDocument(const QString& fileOrAddress) override;
    bool OpenDocumentWatched(const QString& fileOrAddress, std::function<void()> onLauncherFailure) override;
    bool RestartProgram() override;

private:
    std::deque<int> FExitCodes;
    std::vector<Call> FCalls;
    IShell* FPrevious = nullptr;
};

// A stand-in for the desktop's launcher, for tests of the real shell: an
// "xdg-open" script in a folder put first on PATH while it lives. An empty
// body leaves the folder empty and alone on PATH: a desktop without a launcher.
class StandInLauncher {
public:
    explicit StandInLauncher(const QByteArray& body, const QByteArray& interpreter = "/bin/sh");
    ~StandInLauncher();
    StandInLauncher(const StandInLauncher&) = delete;
    StandInLauncher& operator=(const StandInLauncher&) = delete;

    QString Folder() const { return FFolder.path(); }
    // Lets the event loop run until this many launchers have started and
    // every one has ended and its end was seen; false when one has not after
    // a few seconds.
    bool AllEnded(qsizetype launchers) const;

private:
    QTemporaryDir FFolder;
    QByteArray FPath;
};

} // namespace vitralo

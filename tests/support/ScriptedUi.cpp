#include "tests/support/ScriptedUi.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace vitralo {

ScriptedUserPrompt::ScriptedUserPrompt() : FPrevious(SetUserPrompt(this)) { }

ScriptedUserPrompt::~ScriptedUserPrompt() { SetUserPrompt(FPrevious); }

ScriptedUserPrompt& ScriptedUserPrompt::Answer(TMsgResult result)
{
    FAnswers.push_back(result);
    return *this;
}

ScriptedUserPrompt& ScriptedUserPrompt::AnswerText(const QString& text)
{
    FInputs.emplace_back(QVariant(text));
    return *this;
}

ScriptedUserPrompt& ScriptedUserPrompt::AnswerNumber(double value)
{
    FInputs.emplace_back(QVariant(value));
    return *this;
}

ScriptedUserPrompt& ScriptedUserPrompt::AnswerDate(const QDate& date)
{
    FInputs.emplace_back(QVariant(date));
    return *this;
}

ScriptedUserPrompt& ScriptedUserPrompt::AnswerFile(const QString& fileOrFolder)
{
    FInputs.emplace_back(QVariant(fileOrFolder));
    return *this;
}

ScriptedUserPrompt& ScriptedUserPrompt::CancelInput()
{
    FInputs.emplace_back(std::nullopt);
    return *this;
}

QStringList ScriptedUserPrompt::Messages() const
{
    QStringList texts;
    for (const Call& call : FCalls) {
        if (call.kind == Kind::Ask)
            texts.append(call.text);
    }
    return texts;
}

int ScriptedUserPrompt::UnusedAnswers() const { return static_cast<int>(FAnswers.size() + FInputs.size()); }

TMsgResult ScriptedUserPrompt::Ask(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons)
{
    Call call;
    call.kind = Kind::Ask;
    call.text = text;
    call.caption = caption;
    call.icon = icon;
    call.buttons = buttons;
    FCalls.push_back(call);
    if (FAnswers.empty()) {
        // A plain message needs no script.
        if (buttons != TMsgButtons::OK)
            ADD_FAILURE() << "Unscripted question: " << text.toStdString();
        return ClosedResult(buttons);
    }
    const TMsgResult result = FAnswers.front();
    FAnswers.pop_front();
    return result;
}

std::optional<QVariant> ScriptedUserPrompt::NextInput(const Call& call)
{
    FCalls.push_back(call);
    if (FInputs.empty()) {
        ADD_FAILURE() << "Unscripted input: " << call.text.toStdString();
        return std::nullopt;
    }
    std::optional<QVariant> input = FInputs.front();
    FInputs.pop_front();
    return input;
}

std::optional<QString> ScriptedUserPrompt::InputText(
    const QString& caption, const QString& prompt, const QString& initial)
{
    const auto input =
        NextInput({Kind::InputText, prompt, caption, TMsgIcon::None, TMsgButtons::OKCancel, initial, {}, {}});
    return input ? std::optional<QString>(input->toString()) : std::nullopt;
}

std::optional<double> ScriptedUserPrompt::InputNumber(
    const QString& caption, const QString& prompt, double initial, double, double, int)
{
    const auto input =
        NextInput({Kind::InputNumber, prompt, caption, TMsgIcon::None, TMsgButtons::OKCancel, initial, {}, {}});
    return input ? std::optional<double>(input->toDouble()) : std::nullopt;
}

std::optional<QDate> ScriptedUserPrompt::InputDate(const QString& caption, const QString& prompt, const QDate& initial)
{
    const auto input =
        NextInput({Kind::InputDate, prompt, caption, TMsgIcon::None, TMsgButtons::OKCancel, initial, {}, {}});
    return input ? std::optional<QDate>(input->toDate()) : std::nullopt;
}

std::optional<QString> ScriptedUserPrompt::OpenFileName(
    const QString& caption, const QString& folder, const QString& filter)
{
    const auto input =
        NextInput({Kind::OpenFileName, QString(), caption, TMsgIcon::None, TMsgButtons::OKCancel, {}, folder, filter});
    return input ? std::optional<QString>(input->toString()) : std::nullopt;
}

std::optional<QString> ScriptedUserPrompt::SaveFileName(
    const QString& caption, const QString& folder, const QString& fileName, const QString& filter, const QString&)
{
    const auto input = NextInput(
        {Kind::SaveFileName, QString(), caption, TMsgIcon::None, TMsgButtons::OKCancel, fileName, folder, filter});
    return input ? std::optional<QString>(input->toString()) : std::nullopt;
}

std::optional<QString> ScriptedUserPrompt::FolderName(const QString& caption, const QString& folder)
{
    const auto input =
        NextInput({Kind::FolderName, QString(), caption, TMsgIcon::None, TMsgButtons::OKCancel, {}, folder, {}});
    return input ? std::optional<QString>(input->toString()) : std::nullopt;
}

ScriptedShell::ScriptedShell() : FPrevious(SetShell(this)) { }

ScriptedShell::~ScriptedShell() { SetShell(FPrevious); }

ScriptedShell& ScriptedShell::ExitCode(int code)
{
    FExitCodes.push_back(code);
    return *this;
}

bool ScriptedShell::StartDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    FCalls.push_back({Kind::StartDetached, program, arguments, workingDirectory});
    return startsSucceed;
}

int ScriptedShell::RunAndWait(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    FCalls.push_back({Kind::RunAndWait, program, arguments, workingDirectory});
    if (FExitCodes.empty())
        return 0;
    const int code = FExitCodes.front();
    FExitCodes.pop_front();
    return code;
}

bool ScriptedShell::OpenDocument(const QString& fileOrAddress)
{
    FCalls.push_back({Kind::OpenDocument, fileOrAddress, {}, {}});
    return startsSucceed;
}

bool ScriptedShell::OpenDocumentWatched(const QString& fileOrAddress, std::function<void()> onLauncherFailure)
{
    const bool opened = OpenDocument(fileOrAddress);
    if (opened && launcherFails && onLauncherFailure)
        QTimer::singleShot(0, std::move(onLauncherFailure));
    return opened;
}

bool ScriptedShell::RestartProgram()
{
    FCalls.push_back({Kind::RestartProgram, {}, {}, {}});
    return startsSucceed;
}

StandInLauncher::StandInLauncher(const QByteArray& body, const QByteArray& interpreter) : FPath(qgetenv("PATH"))
{
    if (!body.isEmpty()) {
        // Every launcher notes its process, so that its end can be waited for.
        QFile script(FFolder.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!" + interpreter + "\necho $$ >> \"$0.pids\"\n" + body + "\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The launcher's own commands are found on the PATH it had.
    qputenv("PATH", (FFolder.path().toLocal8Bit() + (body.isEmpty() ? QByteArray() : ":" + FPath)));
}

StandInLauncher::~StandInLauncher() { qputenv("PATH", FPath); }

bool StandInLauncher::AllEnded(qsizetype launchers) const
{
    QStringList pids;
    const auto started = [this, launchers, &pids] {
        QFile file(FFolder.filePath(QStringLiteral("xdg-open.pids")));
        if (file.open(QIODevice::ReadOnly))
            pids = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
        return pids.size() >= launchers;
    };
    // A launcher's process stays listed until the shell has seen its end.
    const auto ended = [&pids] {
        return std::none_of(pids.cbegin(), pids.cend(),
            [](const QString& pid) { return QFileInfo::exists(QStringLiteral("/proc/") + pid); });
    };
    const bool done = QTest::qWaitFor(started, 10000) && QTest::qWaitFor(ended, 10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
}

} // namespace vitralo

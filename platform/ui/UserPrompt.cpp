#include "platform/ui/UserPrompt.h"

#include "platform/service/ReplaceableService.h"
#include "platform/ui/UnansweredInputs.h"

#include <QTextStream>

namespace vitralo {

namespace {

// Without a window system nobody can answer: the question is written to the
// error stream and answered as a box closed without a button would be, so a
// console program never goes on as if the user had agreed.
class TNoWindowPrompt : public TUnansweredInputs {
public:
    TMsgResult Ask(const QString& text, const QString& caption, TMsgIcon, TMsgButtons buttons) override
    {
        QTextStream(stderr) << (caption.isEmpty() ? QString() : caption + QStringLiteral(": ")) << DisplayText(text)
                            << Qt::endl;
        return ClosedResult(buttons);
    }
};

TReplaceableService<IUserPrompt, TNoWindowPrompt> promptService;

} // namespace

IUserPrompt& UserPrompt() { return promptService.Current(); }

IUserPrompt* SetUserPrompt(IUserPrompt* prompt) { return promptService.Install(prompt); }

void ShowMessage(const QString& text) { UserPrompt().Ask(text, QString(), TMsgIcon::None, TMsgButtons::OK); }

TMsgResult MessageDlg(const QString& text, TMsgIcon icon, TMsgButtons buttons)
{
    return UserPrompt().Ask(text, QString(), icon, buttons);
}

TMsgResult ClosedResult(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::OKCancel:
    case TMsgButtons::YesNoCancel:
    case TMsgButtons::RetryCancel:
        return TMsgResult::Cancel;
    case TMsgButtons::YesNo:
        return TMsgResult::No;
    case TMsgButtons::AbortRetryIgnore:
        return TMsgResult::Abort;
    case TMsgButtons::OK:
        break;
    }
    return TMsgResult::OK;
}

QString DisplayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace vitralo

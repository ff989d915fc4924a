#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vitralo {

enum class TMsgIcon { None, Information, Warning, Error, Confirmation };

// The button sets the original offers.
enum class TMsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The button pressed. Closing the box without a button gives Cancel where the
// set has one, else No, else OK.
enum class TMsgResult { OK, Cancel, Yes, No, Retry, Abort, Ignore };

// Every question the system asks the user goes through this seam, so that
// logic can be tested with scripted answers.
class IUserPrompt {
public:
    virtual ~IUserPrompt() = default;

    // A message or a question. Texts may hold CR LF line breaks.
    virtual TMsgResult Ask(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) = 0;

    // Text entry; nothing when cancelled.
    virtual std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& initial) = 0;
    // Number entry with the given decimals (0: a whole number); nothing when cancelled.
    virtual std::optional<double> InputNumber(const QString& caption, const QString& prompt, double initial,
        double minimum, double maximum, int decimals) = 0;
    // Date entry; nothing when cancelled.
    virtual std::optional<QDate> InputDate(const QString& caption, const QString& prompt, const QDate& initial) = 0;

    // File choice. The filter is in the original's form, pairs of description
    // and masks separated by '|' ("Fisiere CDS|*.cds|Toate|*.*"); a default
    // extension (without dot) is added to a typed name that has none.
    virtual std::optional<QString> OpenFileName(
        const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual std::optional<QString> SaveFileName(const QString& caption, const QString& folder, const QString& fileName,
        const QString& filter, const QString& defaultExtension) = 0;
    virtual std::optional<QString> FolderName(const QString& caption, const QString& folder) = 0;
};

// The process-wide prompt: the one installed (the Qt dialogs in a window
// program, a scripted prompt in a test); with none, questions go to the error
// stream and are answered as a box closed without a button.
IUserPrompt& UserPrompt();
// Installs a prompt (nullptr: none) and returns the one that was current
// before. The caller keeps ownership.
IUserPrompt* SetUserPrompt(IUserPrompt* prompt);

// Shortcuts over the current prompt.
void ShowMessage(const QString& text);
TMsgResult MessageDlg(const QString& text, TMsgIcon icon, TMsgButtons buttons);

// What a box closed without pressing a button answers.
TMsgResult ClosedResult(TMsgButtons buttons);

// A text with CR LF (or lone CR) line breaks shown with LF.
QString DisplayText(const QString& text);

} // namespace vitralo

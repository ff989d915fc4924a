/*
 * Answers the program's prompts with modal Qt dialogs. UseDialogPrompts registers one shared
 * TDialogPrompt through SetUserPrompt, and its methods each open a dialog over the active window
 * and block until the user closes it. The object keeps no state: the answer is the return value,
 * and an empty optional means the user backed out. For message boxes the icon and the button set
 * are turned into Qt's values on the way in, and the pressed button into a TMsgResult on the way
 * out.
 */
#include "platform/widgets/DialogPrompt.h"

#include "platform/numerics/DateTime.h"
#include "platform/ui/DialogFilter.h"
#include "platform/widgets/DateBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace vitralo {

namespace {

// Null while no window of the program is active; the dialog then opens without a parent. Asked
// anew for each dialog, so a prompt raised from an open dialog sits over that one.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// Where a file dialog opens when its caller names no folder that exists: the
// user's documents, never the folder the program happened to be started from.
QString StartFolder(const QString& folder)
{
    if (!folder.isEmpty() && QDir(folder).exists())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents path can be known while the folder itself was never made; the home folder
    // serves then.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QMessageBox::Icon BoxIcon(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Confirmation:
        return QMessageBox::Question;
    // Leaves for the return below, which also serves a value outside the enumeration.
    case TMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct TButtonMap {
    QMessageBox::StandardButton button;
    TMsgResult result;
};

// Never empty, and the first entry matters: Ask makes it the default button, so Enter answers Yes
// to YesNo and Abort to AbortRetryIgnore. The order on screen is not set here; Qt takes it from
// the button roles and the platform.
std::vector<TButtonMap> ButtonsOf(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::OK:
        return {{QMessageBox::Ok, TMsgResult::OK}};
    case TMsgButtons::OKCancel:
        return {{QMessageBox::Ok, TMsgResult::OK}, {QMessageBox::Cancel, TMsgResult::Cancel}};
    case TMsgButtons::YesNo:
        return {{QMessageBox::Yes, TMsgResult::Yes}, {QMessageBox::No, TMsgResult::No}};
    case TMsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, TMsgResult::Yes}, {QMessageBox::No, TMsgResult::No},
            {QMessageBox::Cancel, TMsgResult::Cancel}};
    case TMsgButtons::RetryCancel:
        return {{QMessageBox::Retry, TMsgResult::Retry}, {QMessageBox::Cancel, TMsgResult::Cancel}};
    case TMsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, TMsgResult::Abort}, {QMessageBox::Retry, TMsgResult::Retry},
            {QMessageBox::Ignore, TMsgResult::Ignore}};
    }
    return {{QMessageBox::Ok, TMsgResult::OK}};
}

class TDialogPrompt : public IUserPrompt {
public:
    TMsgResult Ask(const QString& text, const QString& caption, TMsgIcon icon, TMsgButtons buttons) override
    {
        QMessageBox box(BoxIcon(icon), caption.isEmpty() ? QApplication::applicationDisplayName() : caption,
            DisplayText(text), QMessageBox::NoButton, DialogParent());
        const std::vector<TButtonMap> map = ButtonsOf(buttons);
        for (const TButtonMap& entry : map)
            box.addButton(entry.button);
        box.setDefaultButton(map.front().button);
        const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
        // A value that matches no entry means the box closed without one of these buttons, and
        // ClosedResult then answers for the button set.
        for (const TButtonMap& entry : map) {
            if (entry.button == pressed)
                return entry.result;
        }
        return ClosedResult(buttons);
    }

    std::optional<QString> InputText(const QString& caption, const QString& prompt, const QString& initial) override
    {
        bool ok = false;
        const QString text =
            QInputDialog::getText(DialogParent(), caption, DisplayText(prompt), QLineEdit::Normal, initial, &ok);
        // OK on an empty field gives an empty text, which is an answer; only Cancel gives no
        // value.
        return ok ? std::optional<QString>(text) : std::nullopt;
    }

    std::optional<double> InputNumber(const QString& caption, const QString& prompt, double initial, double minimum,
        double maximum, int decimals) override
    {
        bool ok = false;
        const double value = QInputDialog::getDouble(
            DialogParent(), caption, DisplayText(prompt), initial, minimum, maximum, decimals, &ok);
        // On Cancel getDouble gives back the initial value, so the number alone does not tell:
        // with an initial 5, OK and Cancel can both yield 5.
        return ok ? std::optional<double>(value) : std::nullopt;
    }

    std::optional<QDate> InputDate(const QString& caption, const QString& prompt, const QDate& initial) override
    {
        // Lives on the stack and owns the widgets made below, so the box can still be read after
        // exec, and all of them go when the method returns.
        QDialog dialog(DialogParent());
        dialog.setWindowTitle(caption);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(DisplayText(prompt), &dialog));
        auto* edit = new TDateBox(false, &dialog);
        edit->SetValue(initial.isValid() ? initial : DateTimeToQDate(Date()));
        layout->addWidget(edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        // OK takes the date typed, or nothing while the box holds no date.
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, edit] {
            if (edit->CheckDate(false))
                dialog.accept();
        });
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Accepted is reached only through CheckDate(false), which refuses an empty box too, so
        // this is a valid date.
        return edit->Date();
    }

    std::optional<QString> OpenFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        const QString name = QFileDialog::getOpenFileName(DialogParent(), caption, StartFolder(folder), QtFileFilter(filter));
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }

    std::optional<QString> SaveFileName(const QString& caption, const QString& folder, const QString& fileName,
        const QString& filter, const QString& defaultExtension) override
    {
        QFileDialog dialog(DialogParent(), caption, StartFolder(folder), QtFileFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Completes a name typed without an extension: "raport" with "txt" becomes "raport.txt".
        dialog.setDefaultSuffix(defaultExtension);
        if (!fileName.isEmpty())
            dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> FolderName(const QString& caption, const QString& folder) override
    {
        const QString name = QFileDialog::getExistingDirectory(DialogParent(), caption, StartFolder(folder));
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
};

} // namespace

void UseDialogPrompts()
{
    // Static because SetUserPrompt gets a bare pointer, which must outlive this call; a later call
    // passes the same object again.
    static TDialogPrompt dialogs;
    SetUserPrompt(&dialogs);
}

} // namespace vitralo

#include "platform/report/EditTemplate.h"

#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"

#include <QDir>

namespace vitralo {

void EditTemplate(IShell& shell, IUserPrompt& prompt, const QString& file)
{
    if (file.isEmpty() || shell.OpenDocument(file))
        return;
    prompt.Ask(QStringLiteral("Sablonul \"%1\" nu poate fi deschis: niciun program nu il deschide.")
                   .arg(QDir::toNativeSeparators(file)),
        QString(), TMsgIcon::None, TMsgButtons::OK);
}

} // namespace vitralo

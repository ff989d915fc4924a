#include "platform/report/EditTemplate.h"

#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"

#include <QDir>

namespace vitralo {

namespace {

void SayNoProgramOpens(IUserPrompt& prompt, const QString& file)
{
    prompt.Ask(QStringLiteral("Sablonul \"%1\" nu poate fi deschis: niciun program nu il deschide.")
                   .arg(QDir::toNativeSeparators(file)),
        QString(), TMsgIcon::None, TMsgButtons::OK);
}

} // namespace

void EditTemplate(IShell& shell, IUserPrompt& prompt, const QString& file)
{
    // No report shown since the start: there is nothing to edit yet.
    if (file.isEmpty()) {
        prompt.Ask(QStringLiteral("Nu exista inca niciun raport de modificat: afisati mai intai un raport."), QString(),
            TMsgIcon::None, TMsgButtons::OK);
        return;
    }
    // The launcher may start and only then find no program for the template.
    if (!shell.OpenDocumentWatched(file, [&prompt, file] { SayNoProgramOpens(prompt, file); }))
        SayNoProgramOpens(prompt, file);
}

} // namespace vitralo

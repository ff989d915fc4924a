#include "app/settings/FolderExport.h"

#include "platform/ui/UserPrompt.h"

#include <QDir>
#include <QFileInfo>

namespace vitralo {

namespace {

const QString Titlu = QStringLiteral("Export Consum");

} // namespace

bool VerificaFolderExport(const QString& cale, IUserPrompt& prompt)
{
    QString folder = cale.trimmed();
    while (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
        folder.chop(1);
    if (folder.isEmpty())
        return true;
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists()) {
        prompt.Ask(QStringLiteral("\"%1\" nu este un folder. Alegeti folderul pentru export.").arg(folder), Titlu,
            TMsgIcon::Error, TMsgButtons::OK);
        return false;
    }
    // A folder on a network share that is offline now is still the right
    // one: "Nu" keeps it as typed (the export checks it again when it runs).
    const TMsgResult raspuns =
        prompt.Ask(QStringLiteral("Folderul pentru export \"%1\" nu exista. Il creez?").arg(folder), Titlu,
            TMsgIcon::Confirmation, TMsgButtons::YesNoCancel);
    if (raspuns == TMsgResult::No)
        return true;
    if (raspuns != TMsgResult::Yes)
        return false;
    if (QDir().mkpath(folder))
        return true;
    prompt.Ask(QStringLiteral("Folderul \"%1\" nu poate fi creat.").arg(folder), Titlu, TMsgIcon::Error,
        TMsgButtons::OK);
    return false;
}

} // namespace vitralo

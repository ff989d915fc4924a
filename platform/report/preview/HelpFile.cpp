#include "platform/report/preview/HelpFile.h"

#include "platform/ui/Shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace vitralo {

QString HelpFileName() { return QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.html"); }

QString HelpAddress(int context)
{
    QUrl url = QUrl::fromLocalFile(HelpFileName());
    url.setFragment(QStringLiteral("context-%1").arg(context));
    return url.toString();
}

void ShowHelpContext(int context)
{
    if (QFileInfo::exists(HelpFileName()))
        Shell().OpenDocument(HelpAddress(context));
}

} // namespace vitralo

#include "platform/report/preview/HelpFile.h"

#include "platform/ui/Shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace vitralo {

QString HelpFileName() { return QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.html"); }

void ShowHelpContext(int context)
{
    const QString file = HelpFileName();
    if (!QFileInfo::exists(file))
        return;
    QUrl url = QUrl::fromLocalFile(file);
    url.setFragment(QStringLiteral("context-%1").arg(context));
    Shell().OpenDocument(url.toString());
}

} // namespace vitralo

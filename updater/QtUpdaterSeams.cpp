#include "updater/QtUpdaterSeams.h"

#include "updater/UpdaterTexts.h"

#include <QMessageBox>
#include <QProcess>

namespace vitralo {

void TQtUpdaterPrompt::Message(const QString& text)
{
    QString shown = text;
    QMessageBox::information(nullptr, UpdaterTexts::Produs, shown.replace("\r\n", "\n"));
}

bool TQtUpdaterShell::StartDetached(const QString& program, const QStringList& arguments,
                                    const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

}  // namespace vitralo

#include "platform/crash/CrashDialog.h"

#include "platform/ui/UserPrompt.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace vitralo {

void ShowCrashDialog(const TCrashReport& report, const QString& reportText, const QString& reportFile)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), DisplayText(report.message),
        QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(
        QStringLiteral("An unexpected error occurred; the program goes on. The report was added to %1.")
            .arg(QDir::toNativeSeparators(reportFile)));
    box.setDetailedText(reportText);
    box.exec();
}

} // namespace vitralo

#include "platform/instance/SingleInstanceGuard.h"
#include "updater/FormMain.h"
#include "updater/QtUpdaterSeams.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include <exception>

using namespace vitralo;
using vitralo::ambrelo::TFormMain;

namespace {

// TODO(merge): DataRoot5() of shared/product once it lands.
QString DataRootStandIn()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("Korvant/Vitralo5/");
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    try {
        TUpdaterContext context;
        context.argumente = application.arguments().mid(1);
        context.dataRoot = DataRootStandIn();
        context.folderProgram = QCoreApplication::applicationDirPath();
        const QString vitralo = SingleInstanceName("Vitralo", context.dataRoot);
        context.vitraloRuleaza = [vitralo] { return IsInstanceRunning(vitralo); };
        context.asteapta = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };

        TQtUpdaterPrompt prompt;
        TQtUpdaterShell shell;
        TFormMain form(std::move(context), prompt, shell);
        if (!form.Flow().InFundal())
            form.show();
        return application.exec();
    } catch (const std::exception&) {
        return 1;
    }
}

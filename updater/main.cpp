#include "platform/instance/SingleInstanceGuard.h"
#include "platform/process/ProcessStart.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"
#include "platform/widgets/DialogPrompt.h"
#include "shared/product/DataFolders.h"
#include "updater/FormMain.h"

#include <QApplication>
#include <QThread>

#include <exception>

using namespace vitralo;
using vitralo::ambrelo::TFormMain;

int main(int argc, char* argv[])
{
    vitralo::PrepareProcess(argv);
    QApplication application(argc, argv);
    UseDialogPrompts();
    try {
        TUpdaterContext context;
        context.argumente = application.arguments().mid(1);
        context.dataRoot = DataRoot5();
        context.folderProgram = QCoreApplication::applicationDirPath();
        const QString vitralo = SingleInstanceName("Vitralo", context.dataRoot);
        context.vitraloRuleaza = [vitralo] { return IsInstanceRunning(vitralo); };
        context.asteapta = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };

        TFormMain form(std::move(context), UserPrompt(), Shell());
        if (!form.Flow().InFundal())
            form.show();
        return application.exec();
    } catch (const std::exception&) {
        return 1;
    }
}

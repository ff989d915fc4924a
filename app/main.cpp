#include "app/startup/PornireVitralo.h"
#include "platform/clock/Clock.h"
#include "platform/crash/Application.h"
#include "platform/process/ProcessStart.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"
#include "platform/widgets/DialogPrompt.h"
#include "shared/controls/exchange/ExchangeDialogs.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace {

// A start that cannot go on: say why, on the screen and on stderr.
int FailStart(const char* reason)
{
    std::fprintf(stderr, "Vitralo: %s\n", reason);
    QMessageBox::critical(nullptr, QStringLiteral("Vitralo"), QString::fromUtf8(reason));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    vitralo::PrepareProcess(argv);
    // Its notify() hands every exception escaping an event handler to the
    // crash reporter.
    vitralo::TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vitralo"));
    vitralo::UseDialogPrompts();
    vitralo::UseExchangeDialogs();
    try {
        vitralo::TPornireVitralo program(vitralo::UserPrompt(), vitralo::Shell(), vitralo::CurrentClock());
        if (!program.Porneste())
            return 0;
        return application.exec();
    } catch (const std::exception& error) {
        return FailStart(error.what());
    }
}

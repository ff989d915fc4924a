#include "app/startup/ApplicationContext.h"
#include "app/startup/CrashReporterConfig.h"
#include "app/startup/ProgramVitralo.h"
#include "platform/clock/Clock.h"
#include "platform/crash/CrashReporter.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"
#include "shared/product/DataFolders.h"

#include <QApplication>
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
    // Its notify() hands every exception escaping an event handler to the
    // crash reporter.
    vitralo::TApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vitralo"));
    try {
        const auto crashReporting =
            vitralo::InstallCrashReporting(vitralo::VitraloCrashReporterConfig(vitralo::DataRoot5()));
        vitralo::TApplicationContext context(vitralo::UserPrompt(), vitralo::Shell(), vitralo::CurrentClock());
        vitralo::TProgramVitralo program(context);
        if (!program.Porneste())
            return 0;
        program.Main()->show();
        return application.exec();
    } catch (const std::exception& error) {
        return FailStart(error.what());
    }
}

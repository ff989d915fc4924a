#include "app/startup/PornireVitralo.h"

#include "app/startup/ApplicationContext.h"
#include "app/startup/CrashReporterConfig.h"
#include "app/startup/ProgramVitralo.h"
#include "platform/crash/CrashReporter.h"
#include "platform/widgets/TexteQtRomanesti.h"
#include "shared/product/DataFolders.h"

namespace vitralo {

TPornireVitralo::TPornireVitralo(IUserPrompt& prompt, IShell& shell, IClock& clock, TOptiuniMain optiuni)
    : FCrashReporting(InstallCrashReporting(VitraloCrashReporterConfig(DataRoot5()))),
      FContext(std::make_unique<TApplicationContext>(prompt, shell, clock)),
      FProgram(std::make_unique<TProgramVitralo>(*FContext, std::move(optiuni)))
{
}

TPornireVitralo::~TPornireVitralo()
{
    FProgram.reset();
    FContext.reset();
    FCrashReporting.reset();
}

bool TPornireVitralo::Porneste()
{
    UseRomanianQtTexts();
    if (!FProgram->Porneste())
        return false;
    FProgram->Main()->show();
    return true;
}

TMain* TPornireVitralo::Main() const { return FProgram->Main(); }

} // namespace vitralo

#include "app/mainwindow/AreaCommands.h"

#include "app/mainwindow/MainForm.h"
#include "app/startup/ApplicationContext.h"

namespace vitralo {

void ConnectOrderCommands(TMain&, TApplicationContext&) { }

void ConnectExecutedCommands(TMain&, TApplicationContext&) { }

void ConnectOptimisationCommands(TMain&, TApplicationContext&) { }

void ConnectReportCommands(TMain&, TApplicationContext&) { }

void ConnectOptionCommands(TMain&, TApplicationContext&) { }

void ConnectImportCommands(TMain&, TApplicationContext&) { }

void ConnectArchiveCommands(TMain&, TApplicationContext&) { }

void ConnectAreaCommands(TMain& main, TApplicationContext& context)
{
    ConnectOrderCommands(main, context);
    ConnectExecutedCommands(main, context);
    ConnectOptimisationCommands(main, context);
    ConnectReportCommands(main, context);
    ConnectOptionCommands(main, context);
    ConnectImportCommands(main, context);
    ConnectArchiveCommands(main, context);
}

} // namespace vitralo

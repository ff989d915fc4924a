// The archive commands of the "Optiuni" menu.

#include "app/archive/ArchiveCommands.h"
#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/ApplicationContext.h"

#include <QApplication>

namespace vitralo {

void ConnectArchiveCommands(TMain& main, TApplicationContext& context)
{
    main.SeteazaComanda(
        QStringLiteral("Arhiveazabazadedate1"), [&main, &context] { Arhiveazabazadedate(context, &main); });
    main.SeteazaComanda(QStringLiteral("Incarcadatedinarhiva1"), [&main, &context] {
        if (!Incarcadatedinarhiva(context, &main, context.EliberareInstanta))
            return;
        // The new instance opens the restored data; this one saves nothing.
        main.SeteazaInchidereProgram();
        main.close();
        QApplication::quit();
    });
}

} // namespace vitralo

#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vitralo"));
    vitralo::TFormMain mainWindow;
    application.setApplicationDisplayName(mainWindow.windowTitle());
    mainWindow.show();
    return application.exec();
}

#include "app/MainWindow.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>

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
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Vitralo"));
    std::unique_ptr<vitralo::TFormMain> mainWindow;
    try {
        mainWindow = std::make_unique<vitralo::TFormMain>();
    } catch (const std::exception& error) {
        return FailStart(error.what());
    }
    if (!mainWindow->Connected())
        return 0;
    // The same text as the caption, so that the platform appends nothing to it.
    application.setApplicationDisplayName(mainWindow->windowTitle());
    mainWindow->show();
    return application.exec();
}

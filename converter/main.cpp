#include "converter/Lentrix.h"
#include "platform/process/ProcessStart.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    vitralo::PrepareProcess(argv);
    QCoreApplication application(argc, argv);
    QTextStream console(stdout);
    return vitralo::RunLentrix(application.arguments().mid(1), console);
}

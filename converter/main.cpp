#include "converter/Lentrix.h"
#include "platform/clock/LocalTimeZone.h"
#include "platform/process/HugePageHeap.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    vitralo::RestartWithHugePageHeap(argv);
    vitralo::PinLocalTimeZone();
    QCoreApplication application(argc, argv);
    QTextStream console(stdout);
    return vitralo::RunLentrix(application.arguments().mid(1), console);
}

// cdsfixture: writes a client-dataset file from a text description, for test
// fixtures. Usage: cdsfixture DESCRIPTION.txt OUTPUT.cds
// The description format is documented in tests/support/CdsFixture.h and
// docs/client-dataset-format.md.
#include "platform/numerics/ProgramFormat.h"
#include "support/CdsFixture.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: cdsfixture DESCRIPTION.txt OUTPUT.cds\n");
        return 2;
    }
    vitralo::ProgramFormat().DecimalSeparator = u'.';
    QFile input(arguments[1]);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cdsfixture: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    try {
        vitralo::TMemDataSet table;
        vitralo::testing::FillFromDescription(table, QString::fromUtf8(input.readAll()));
        table.SaveToFile(arguments[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cdsfixture: %s: %s\n", qPrintable(arguments[1]), error.what());
        return 1;
    }
    return 0;
}

#include "app/MainWindow.h"

#include "datamodel/migration/PreiaDateVersiunea4.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "shared/product/DataFolders.h"
#include "shared/product/ProgramVersion.h"

#include <QDir>

#include <stdexcept>

namespace vitralo {

namespace {

void CreateReportsFolder()
{
    if (!QDir().mkpath(ReportsDir5()))
        throw std::runtime_error("The data folder cannot be created: " + ReportsDir5().toStdString());
}

} // namespace

QString TitluProgram() { return QStringLiteral("Vitralo ") + ProgramVersionText() + QStringLiteral(" free"); }

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(TitluProgram());
    resize(902, 657);
    NumeProgram = QStringLiteral("Vitralo");
    CreateReportsFolder();

    FDateGeamSQL = std::make_unique<TDateGeamSQL>();
    DateGeamSQL = FDateGeamSQL.get();
    // A new database takes over the previous version's data, once.
    FDateGeamSQL->MigreazaDateVechi = [](TDateGeamSQL& module) { PreiaDateVersiunea4(module); };
    FConnected = FDateGeamSQL->Conecteaza();
}

TFormMain::~TFormMain()
{
    if (DateGeamSQL == FDateGeamSQL.get())
        DateGeamSQL = nullptr;
}

} // namespace vitralo

#include "app/MainWindow.h"

#include "shared/product/ProgramVersion.h"

namespace vitralo {

QString TitluProgram()
{
    return QStringLiteral("Vitralo ") + ProgramVersionText() + QStringLiteral(" free");
}

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(TitluProgram());
    resize(902, 657);
}

}  // namespace vitralo

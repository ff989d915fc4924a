#include "app/archive/FormProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vitralo {

TFormProgress::TFormProgress(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormProgress"));
    setWindowTitle(QStringLiteral("Prelucrează"));
    auto* layout = new QVBoxLayout(this);
    FLabel1 = new QLabel(caption, this);
    FLabel1->setObjectName(QStringLiteral("Label1"));
    FProgressBar1 = new QProgressBar(this);
    FProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    FProgressBar1->setRange(1, 100);
    FProgressBar1->setTextVisible(false);
    layout->addWidget(FLabel1);
    layout->addWidget(FProgressBar1);
    resize(360, 90);
}

void TFormProgress::AfiseazaProgres(int percent)
{
    FProgressBar1->setValue(std::clamp(percent, 1, 100));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vitralo

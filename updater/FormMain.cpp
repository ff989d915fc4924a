#include "updater/FormMain.h"

#include "updater/UpdaterTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace vitralo::ambrelo {

namespace {

QString CuLF(QString text) { return text.replace("\r\n", "\n"); }

void SetBold(QLabel* label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

TFormMain::TFormMain(TUpdaterContext context, IUserPrompt& prompt, IShell& shell)
{
    setObjectName("FormMain");
    setWindowTitle(UpdaterTexts::TitluFereastra);
    FFlow = std::make_unique<TUpdaterFlow>(std::move(context), *this, prompt, shell);

    auto* steps = new QGridLayout;
    const std::array<QString, 4> captions = {
        UpdaterTexts::Pas1, UpdaterTexts::Pas2, UpdaterTexts::Pas3, UpdaterTexts::Pas4};
    const QPixmap check = style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16);
    for (int i = 0; i < 4; ++i) {
        FlblPas[i] = new QLabel(captions[i], this);
        FlblPas[i]->setObjectName(QString("lblPas%1").arg(i + 1));
        steps->addWidget(FlblPas[i], i, 1);
        if (i < 3) {
            FImage[i] = new QLabel(this);
            FImage[i]->setObjectName(QString("Image%1").arg(i + 1));
            FImage[i]->setPixmap(check);
            FImage[i]->setFixedWidth(20);
            FImage[i]->hide();
            steps->addWidget(FImage[i], i, 0);
        }
    }
    steps->setColumnMinimumWidth(0, 20);

    auto* pnlPrincipal = new QWidget(this);
    pnlPrincipal->setObjectName("pnlPrincipal");
    auto* principal = new QVBoxLayout(pnlPrincipal);
    principal->setContentsMargins(0, 0, 0, 0);
    FMemoMesaje = new QPlainTextEdit(pnlPrincipal);
    FMemoMesaje->setObjectName("MemoMesaje");
    FMemoMesaje->setReadOnly(true);
    FMemoMesaje->hide();
    FMemoIstoric = new QPlainTextEdit(pnlPrincipal);
    FMemoIstoric->setObjectName("MemoIstoric");
    FMemoIstoric->setReadOnly(true);
    FMemoIstoric->hide();
    FpnlProgres = new QWidget(pnlPrincipal);
    FpnlProgres->setObjectName("pnlProgresPlanexa");
    auto* progres = new QVBoxLayout(FpnlProgres);
    FlblFisier = new QLabel(FpnlProgres);
    FlblFisier->setObjectName("lblFisier");
    FProgressBarStatus = new QProgressBar(FpnlProgres);
    FProgressBarStatus->setObjectName("ProgressBarStatus");
    FProgressBarStatus->setTextVisible(false);
    FlblStatus = new QLabel("0 kb", FpnlProgres);
    FlblStatus->setObjectName("lblStatus");
    progres->addWidget(FlblFisier);
    progres->addWidget(FProgressBarStatus);
    progres->addWidget(FlblStatus);
    FpnlProgres->hide();
    principal->addWidget(FMemoMesaje);
    principal->addWidget(FMemoIstoric, 1);
    principal->addWidget(FpnlProgres);
    principal->addStretch();

    FbtnContinue = new QPushButton(UpdaterTexts::Continuare, this);
    FbtnContinue->setObjectName("btnContinue");
    FbtnContinue->setDefault(true);
    FbtnContinue->hide();
    FbtnCancel = new QPushButton(UpdaterTexts::Renuntare, this);
    FbtnCancel->setObjectName("btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FbtnContinue);
    buttons->addWidget(FbtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(steps);
    layout->addWidget(pnlPrincipal, 1);
    layout->addLayout(buttons);
    resize(520, 380);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(FbtnContinue, &QPushButton::clicked, this, [this] { FFlow->btnContinueClick(); });
    connect(FbtnCancel, &QPushButton::clicked, this, [this] { FFlow->btnCancelClick(); });
    Timer1.setSingleShot(true);
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TFormMain::Timer1Timer);

    if (FFlow->InFundal()) {
        setWindowState(Qt::WindowMinimized);
        Timer1.setInterval(2000);
        Timer1.start();
    }
}

TFormMain::~TFormMain() = default;

void TFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!FFlow->InFundal() && !FFlow->APornit() && !Timer1.isActive())
        Timer1.start();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // Closing the window is the same as "Renuntare": a running transfer stops too.
    if (!FFlow->Terminat())
        FFlow->btnCancelClick();
    event->accept();
}

void TFormMain::Timer1Timer()
{
    Timer1.stop();
    FFlow->VerificaActualizari();
}

void TFormMain::Afiseaza(const TUpdaterScreen& screen)
{
    for (int i = 0; i < 4; ++i)
        SetBold(FlblPas[i], screen.pasIngrosat == i + 1);
    for (int i = 0; i < 3; ++i)
        FImage[i]->setVisible(screen.bifePas[i]);
    if (FMemoMesaje->toPlainText() != CuLF(screen.mesaje))
        FMemoMesaje->setPlainText(CuLF(screen.mesaje));
    FMemoMesaje->setVisible(screen.mesajeVizibil);
    if (FMemoIstoric->toPlainText() != CuLF(screen.istoric))
        FMemoIstoric->setPlainText(CuLF(screen.istoric));
    FMemoIstoric->setVisible(screen.istoricVizibil);
    FlblFisier->setText(screen.progresFisier);
    FProgressBarStatus->setMaximum(std::max(screen.progresMaxim, screen.progresPozitie));
    FProgressBarStatus->setValue(screen.progresPozitie);
    FlblStatus->setText(screen.stare);
    FlblStatus->setVisible(screen.stareVizibil);
    FpnlProgres->setVisible(screen.progresVizibil);
    FbtnContinue->setVisible(screen.continuareVizibil);
    if (screen.continuareFocalizat && screen.continuareVizibil)
        FbtnContinue->setFocus();
    if (!screen.titluAplicatie.isEmpty())
        QGuiApplication::setApplicationDisplayName(screen.titluAplicatie);
    QApplication::processEvents();
}

void TFormMain::AfiseazaNormal()
{
    setWindowState(Qt::WindowNoState);
    show();
}

void TFormMain::AduceInFata()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TFormMain::Termina() { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); }

} // namespace vitralo::ambrelo

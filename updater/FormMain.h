#pragma once

#include "updater/UpdaterFlow.h"
#include "updater/UpdaterScreen.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Ambrelo's window keeps the name its program gives it; the namespace keeps it
// apart from Vitralo's own main window.
namespace vitralo::ambrelo {

// The update window: draws the flow's screen and passes the two buttons on.
class TFormMain : public QWidget, public IUpdaterWindow {
    Q_OBJECT
public:
    TFormMain(TUpdaterContext context, IUserPrompt& prompt, IShell& shell);
    ~TFormMain() override;

    TUpdaterFlow& Flow() { return *FFlow; }
    QPushButton* btnContinue() const { return FbtnContinue; }
    QPushButton* btnCancel() const { return FbtnCancel; }

    void Afiseaza(const TUpdaterScreen& screen) override;
    void AfiseazaNormal() override;
    void AduceInFata() override;
    void Termina() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1Timer();

    std::unique_ptr<TUpdaterFlow> FFlow;
    QTimer Timer1;
    std::array<QLabel*, 4> FlblPas = {};
    std::array<QLabel*, 3> FImage = {};
    QPushButton* FbtnContinue = nullptr;
    QPushButton* FbtnCancel = nullptr;
    QPlainTextEdit* FMemoMesaje = nullptr;
    QPlainTextEdit* FMemoIstoric = nullptr;
    QWidget* FpnlProgres = nullptr;
    QLabel* FlblFisier = nullptr;
    QProgressBar* FProgressBarStatus = nullptr;
    QLabel* FlblStatus = nullptr;
};

} // namespace vitralo::ambrelo

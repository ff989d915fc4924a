#pragma once
// IGenericProgressBar on three widgets of a form: a panel shown and hidden, a
// progress bar inside it and an optional title label (none owned). Steps and
// positions repaint at most once per tenth of a second, so a long computation
// that steps thousands of times costs little; steps asked for in between are
// drawn in one advance.

#include "shared/progress/GenericProgressBar.h"

#include <QPointer>

#include <chrono>
#include <functional>

class QLabel;
class QProgressBar;
class QWidget;

namespace vitralo {

class TPanelProgressBarWrap : public IGenericProgressBar {
public:
    using Ceas = std::function<std::chrono::steady_clock::time_point()>;

    // AClock replaces the monotonic clock (tests); empty: steady_clock.
    TPanelProgressBarWrap(QWidget* APanel, QProgressBar* AProg, QLabel* ALabel, Ceas AClock = {});

    void FreeInternalResources() override { }
    void ShowPB() override;
    void HidePB() override;
    void SetPositionPB(int AValue) override;
    int GetMaxPB() override;
    void SetMaxPB(int AValue) override;
    void SetMinPB(int AValue) override;
    void SetStepPB(int AValue) override;
    void SetTitlePB(const QString& AText) override;
    void StepItPB() override;
    void StepItByPB(int AValue) override;
    void MoveWindowBy(int, int) override { }
    void SetAndShowPB(int AMin, int AMax, int AStep, int APosition) override;
    bool GetDoProcessMessages1() override { return FDoProcessMessages; }
    void SetDoProcessMessages1(bool Value) override { FDoProcessMessages = Value; }
    bool GetDoProcessMessages2() override { return FDoProcessMessages; }
    void SetDoProcessMessages2(bool Value) override { FDoProcessMessages = Value; }

private:
    std::chrono::steady_clock::time_point Acum() const;
    bool RedesenareNecesara() const;
    void Avanseaza(int APasi);

    QPointer<QWidget> FPanel;
    QPointer<QProgressBar> FProg;
    QPointer<QLabel> FLabel;
    std::chrono::steady_clock::time_point FLastNow;
    int FToStepIt = 0;
    bool FDoProcessMessages = false;
    int FStep = 1; // the bar widget has no step of its own
    Ceas FCeas;
};

} // namespace vitralo

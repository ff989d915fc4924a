#include "shared/controls/PanelProgressBarWrap.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace vitralo {

namespace {
constexpr auto IntervalRedesenare = std::chrono::milliseconds(100);
}

TPanelProgressBarWrap::TPanelProgressBarWrap(QWidget* APanel, QProgressBar* AProg, QLabel* ALabel, Ceas AClock)
    : FPanel(APanel), FProg(AProg), FLabel(ALabel), FCeas(std::move(AClock))
{
    FLastNow = Acum();
}

std::chrono::steady_clock::time_point TPanelProgressBarWrap::Acum() const
{
    return FCeas ? FCeas() : std::chrono::steady_clock::now();
}

bool TPanelProgressBarWrap::RedesenareNecesara() const { return Acum() - FLastNow > IntervalRedesenare; }

void TPanelProgressBarWrap::Avanseaza(int APasi)
{
    if (!FProg)
        return;
    const long long tinta = static_cast<long long>(FProg->value()) + APasi;
    FProg->setValue(int(std::clamp<long long>(tinta, FProg->minimum(), FProg->maximum())));
}

void TPanelProgressBarWrap::ShowPB()
{
    if (FPanel)
        FPanel->setVisible(true);
}

void TPanelProgressBarWrap::HidePB()
{
    if (FPanel)
        FPanel->setVisible(false);
}

void TPanelProgressBarWrap::SetMinPB(int AValue)
{
    if (FProg) {
        if (AValue > FProg->maximum())
            FProg->setMaximum(AValue);
        FProg->setMinimum(AValue);
    }
    FToStepIt = 0;
}

void TPanelProgressBarWrap::SetMaxPB(int AValue)
{
    if (FProg)
        FProg->setMaximum(AValue);
}

int TPanelProgressBarWrap::GetMaxPB()
{
    FToStepIt = 0;
    return FProg ? FProg->maximum() : 0;
}

void TPanelProgressBarWrap::SetStepPB(int AValue)
{
    FStep = AValue;
    FToStepIt = 0;
    if (FProg)
        FProg->repaint();
}

void TPanelProgressBarWrap::SetPositionPB(int AValue)
{
    if (!RedesenareNecesara())
        return;
    if (FProg && FProg->value() != AValue)
        FProg->setValue(AValue);
    FToStepIt = 0;
    FLastNow = Acum();
}

void TPanelProgressBarWrap::StepItPB()
{
    ++FToStepIt;
    if (!RedesenareNecesara())
        return;
    Avanseaza(FToStepIt * FStep);
    FToStepIt = 0;
    if (FProg)
        FProg->repaint();
    FLastNow = Acum();
    if (FDoProcessMessages)
        QApplication::processEvents();
}

void TPanelProgressBarWrap::StepItByPB(int AValue) { Avanseaza(AValue); }

void TPanelProgressBarWrap::SetTitlePB(const QString& AText)
{
    if (FLabel)
        FLabel->setText(AText);
}

void TPanelProgressBarWrap::SetAndShowPB(int AMin, int AMax, int AStep, int APosition)
{
    SetMinPB(AMin);
    SetMaxPB(AMax);
    SetStepPB(AStep);
    SetPositionPB(APosition);
    ShowPB();
}

} // namespace vitralo

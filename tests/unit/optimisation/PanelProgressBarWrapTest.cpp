#include "shared/controls/PanelProgressBarWrap.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using namespace std::chrono_literals;

struct ProgressFixture : ::testing::Test {
    QWidget panel;
    QProgressBar* bar = new QProgressBar(&panel);
    std::chrono::steady_clock::time_point acum = std::chrono::steady_clock::time_point {} + 1h;
    TPanelProgressBarWrap::Ceas ceas = [this] { return acum; };

    ProgressFixture()
    {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
};

TEST_F(ProgressFixture, StepsWithinATenthOfASecondAreDrawnInOneAdvance)
{
    TPanelProgressBarWrap wrap(&panel, bar, nullptr, ceas);
    acum += 150ms;
    wrap.StepItPB(); // a repaint is due: drawn at once
    EXPECT_EQ(bar->value(), 1);
    for (int i = 0; i < 10; ++i) {
        acum += 5ms;
        wrap.StepItPB();
    }
    EXPECT_EQ(bar->value(), 1);
    acum += 60ms;
    wrap.StepItPB();
    EXPECT_EQ(bar->value(), 12); // eleven steps at once
}

TEST_F(ProgressFixture, PositionWithinTheIntervalIsIgnored)
{
    bar->setValue(5);
    TPanelProgressBarWrap wrap(&panel, bar, nullptr, ceas);
    wrap.SetAndShowPB(1, 9, 1, 3);
    EXPECT_EQ(bar->value(), 5); // less than 0.1 s since creation
    EXPECT_EQ(bar->maximum(), 9);
    acum += 101ms;
    wrap.SetPositionPB(3);
    EXPECT_EQ(bar->value(), 3);
}

TEST_F(ProgressFixture, MinimumAboveMaximumRaisesTheMaximum)
{
    bar->setRange(0, 10);
    TPanelProgressBarWrap wrap(&panel, bar, nullptr, ceas);
    wrap.SetMinPB(50);
    EXPECT_EQ(bar->minimum(), 50);
    EXPECT_EQ(bar->maximum(), 50);
}

TEST_F(ProgressFixture, ReadingTheMaximumDiscardsPendingSteps)
{
    TPanelProgressBarWrap wrap(&panel, bar, nullptr, ceas);
    wrap.StepItPB();
    wrap.StepItPB();
    EXPECT_EQ(wrap.GetMaxPB(), 100);
    acum += 200ms;
    wrap.StepItPB();
    EXPECT_EQ(bar->value(), 1);
}

TEST_F(ProgressFixture, TitleShowPanelAndSwitches)
{
    QLabel* label = new QLabel(&panel);
    TPanelProgressBarWrap faraEticheta(&panel, bar, nullptr, ceas);
    faraEticheta.SetTitlePB("ignored"); // no label: nothing happens
    TPanelProgressBarWrap wrap(&panel, bar, label, ceas);
    wrap.SetTitlePB("Optimizare");
    EXPECT_EQ(label->text(), QStringLiteral("Optimizare"));
    wrap.ShowPB();
    EXPECT_FALSE(panel.isHidden());
    wrap.HidePB();
    EXPECT_TRUE(panel.isHidden());
    wrap.SetDoProcessMessages1(true);
    EXPECT_TRUE(wrap.GetDoProcessMessages2());
    wrap.StepItByPB(7); // not throttled
    EXPECT_EQ(bar->value(), 7);
}

} // namespace
} // namespace vitralo

#include "shared/controls/combo/QuickSearch.h"
#include "support/CaseNames.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace vitralo {
namespace {

const QStringList Items {"Sticla float", "Șervet", "Argint", "Antracit", "Alb mat", "Bronz", "sticla Clara"};

// One key after a pause, and what it must do.
struct Step {
    int pauseMs;
    QChar key;
    int select; // expected selection afterwards
    bool handled;
    bool beep;
    QString searchText;
};

struct SequenceCase {
    const char* what;
    int selected;
    std::vector<Step> steps;
};

class QuickSearchSequences : public ::testing::TestWithParam<SequenceCase> { };

TEST_P(QuickSearchSequences, KeysSelectTheExpectedItems)
{
    FakeClock clock;
    TQuickSearch search(&clock);
    const SequenceCase& c = GetParam();
    int selected = c.selected;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        clock.Advance(step.pauseMs);
        const TQuickSearch::TKeyResult r = search.KeyPress(step.key, Items, selected);
        if (r.Select >= 0)
            selected = r.Select;
        EXPECT_EQ(selected, step.select) << c.what << " step " << i;
        EXPECT_EQ(r.Handled, step.handled) << c.what << " step " << i;
        EXPECT_EQ(r.Beep, step.beep) << c.what << " step " << i;
        EXPECT_EQ(search.SearchText(), step.searchText) << c.what << " step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickSearchSequences,
    ::testing::Values(SequenceCase {"repeated letter cycles and wraps", -1,
                          {{2000, 'a', 2, true, false, "a"}, {300, 'a', 3, true, false, "aa"},
                              {300, 'A', 3, true, true, "aa"}, // "aaA" is no repeat and matches nothing
                              {300, 'a', 4, true, false, "aaa"}, {300, 'a', 2, true, false, "aaaa"}}},
        SequenceCase {"prefix then all words", -1,
            {{2000, 'b', 5, true, false, "b"}, {100, 'r', 5, true, false, "br"},
                {1300, 'q', 5, true, true, "br"}, // a new search finds nothing: the old text stays
                {100, 'o', 5, true, false, "bro"}}},
        SequenceCase {"words anywhere in any order", -1,
            {{2000, 'a', 2, true, false, "a"}, {100, 'r', 2, true, false, "ar"},
                {100, 'a', 6, true, false, "ara"}, // no item starts with it; "Clara" holds it
                {100, ' ', 6, true, false, "ara "}, {100, 's', 6, true, false, "ara s"},
                {100, 't', 6, true, false, "ara st"}, {100, 'x', 6, true, true, "ara st"}}},
        SequenceCase {"accents and case ignored", -1,
            {{2000, QChar(0x0219), 0, true, false, QString(QChar(0x0219))}, // ș finds "Sticla float"
                {100, 'E', 1, true, false, QString(QChar(0x0219)) + "E"}}},
        SequenceCase {"blank and backspace", -1,
            {{2000, ' ', -1, false, false, ""}, {100, 'a', 2, true, false, "a"}, {100, 'n', 3, true, false, "an"},
                {100, QChar(8), 2, true, false, "a"}, {1300, ' ', 2, false, false, ""},
                {100, QChar(8), 2, false, false, ""}}},
        SequenceCase {"enter, tab and escape pass through", -1,
            {{2000, 'b', 5, true, false, "b"}, {100, QChar(13), 5, false, false, "b"},
                {100, QChar(9), 5, false, false, "b"}, {100, QChar(27), 5, false, false, ""}}}),
    ::vitralo::testing::DescribedCaseName());

TEST(QuickSearch, TitlesAreNeverFoundNorSelectable)
{
    const QStringList items {"Float", "float 4", "Float 6", "Color", "Ferro"};
    EXPECT_EQ(TQuickSearch::Find("f", items, -1, {0}), 1);
    EXPECT_EQ(TQuickSearch::Find("ff", items, 2, {0}), 4);
    EXPECT_EQ(TQuickSearch::Find("ff", items, 4, {0}), 1);
    EXPECT_EQ(NextSelectableIndex(0, 1, 5, {0, 3}), 1);
    EXPECT_EQ(NextSelectableIndex(3, 1, 5, {0, 3}), 4);
    EXPECT_EQ(NextSelectableIndex(4, 1, 5, {3, 4}), 2);
    EXPECT_EQ(NextSelectableIndex(0, -1, 2, {0, 1}), -1);
}

TEST(QuickSearch, DropDownSizing)
{
    EXPECT_EQ(DropDownCount(1080, 13), 83);
    EXPECT_EQ(DropDownCount(1080, 0), 0);
    TDropDownMetrics m {1920, 1080, 1920, 13, 0, false};
    EXPECT_EQ(DropDownWidth({100, 180, 40}, m), 188);
    m.HasTitles = true;
    m.ExtraWidth = 5;
    EXPECT_EQ(DropDownWidth({100, 180, 40}, m), 205);
    // 100 items of 13 pixels do not fit 1080: a scroll bar.
    EXPECT_EQ(DropDownWidth(std::vector<int>(100, 50), TDropDownMetrics {1920, 1080, 1920, 13, 0, false}), 74);
    EXPECT_EQ(DropDownWidth({3000}, TDropDownMetrics {1920, 1080, 1600, 13, 0, false}), 1592);
}

} // namespace
} // namespace vitralo

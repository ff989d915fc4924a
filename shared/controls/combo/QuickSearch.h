#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace vitralo {

class IClock;

// Type-ahead search of a combo box, kept apart from the widget: the keys
// typed within 1200 ms of each other build a search text; the same letter
// typed again moves on to the next item beginning with it; a text finds the
// first item beginning with it, failing that the first containing all its
// words. Comparisons ignore case and accents.
class TQuickSearch {
public:
    static constexpr int64_t WindowMs = 1200;

    // nullptr: the process-wide clock at every key.
    explicit TQuickSearch(const IClock* clock = nullptr) : FClock(clock) { }

    struct TKeyResult {
        bool Handled = false; // the key is swallowed
        int Select = -1; // item to select, -1 for none
        bool Beep = false; // nothing matched
        bool Repaint = false; // the search text changed without a search (Esc)
    };

    // One typed character against the display texts, the selected index and
    // the indexes of group titles (never found).
    TKeyResult KeyPress(QChar c, const QStringList& items, int selected, const std::vector<int>& titles = {});

    const QString& SearchText() const { return FSearchText; }
    // Empties the search text; true when there was one.
    bool Clear();

    // The item the text finds, -1 when none.
    static int Find(const QString& text, const QStringList& items, int selected, const std::vector<int>& titles = {});

private:
    int64_t Now() const;

    const IClock* FClock;
    QString FSearchText;
    int64_t FSearchTick = 0;
};

// From start, the first index in the direction that is not a title; failing
// that the same search from start - direction the other way; -1 when none.
int NextSelectableIndex(int start, int direction, int count, const std::vector<int>& titles);

// Rows a drop-down list shows: the monitor's height in items.
int DropDownCount(int monitorHeight, int itemHeight);

// Width of a drop-down list: the widest item + 8, + 16 for a scroll bar when
// the items do not fit the monitor, + the extra width, + 12 with group titles;
// wider than the monitor: the primary screen's width - 8.
struct TDropDownMetrics {
    int MonitorWidth = 0, MonitorHeight = 0, PrimaryScreenWidth = 0;
    int ItemHeight = 0;
    int ExtraWidth = 0;
    bool HasTitles = false;
};
int DropDownWidth(const std::vector<int>& itemTextWidths, const TDropDownMetrics& metrics);

} // namespace vitralo

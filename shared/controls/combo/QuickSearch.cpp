#include "shared/controls/combo/QuickSearch.h"

#include "platform/clock/Clock.h"
#include "shared/utils/NlsText.h"

#include <algorithm>

namespace vitralo {
namespace {

bool IsTitle(int index, const std::vector<int>& titles)
{
    return index >= 0 && std::find(titles.begin(), titles.end(), index) != titles.end();
}

bool StartsWith(const QString& text, const QString& value)
{
    int length = 0;
    return FindTextNls(text, value, true, length) == 0;
}

bool Contains(const QString& text, const QString& value)
{
    int length = 0;
    return FindTextNls(text, value, false, length) >= 0;
}

bool AllSameCharacter(const QString& text)
{
    return text.size() >= 2 && std::all_of(text.begin(), text.end(), [&](QChar c) { return c == text[0]; });
}

} // namespace

int64_t TQuickSearch::Now() const { return (FClock ? *FClock : CurrentClock()).NowMs(); }

bool TQuickSearch::Clear()
{
    const bool had = !FSearchText.isEmpty();
    FSearchText.clear();
    return had;
}

TQuickSearch::TKeyResult TQuickSearch::KeyPress(
    QChar c, const QStringList& items, int selected, const std::vector<int>& titles)
{
    TKeyResult result;
    const int64_t now = Now();
    const QString old = FSearchText;
    const ushort code = c.unicode();
    if (code == 8) {
        if (FSearchText.isEmpty())
            return result;
        FSearchText.chop(1);
    } else if (code == 27) {
        result.Repaint = Clear();
        return result;
    } else if (code == 9 || code == 10 || code == 13) {
        return result;
    } else if (code == ' ') {
        if (FSearchText.isEmpty() || now - FSearchTick > WindowMs) {
            FSearchText.clear();
            return result;
        }
        FSearchText += c;
    } else if (code < 32) {
        return result;
    } else {
        if (now - FSearchTick > WindowMs)
            FSearchText.clear();
        FSearchText += c;
    }
    FSearchTick = now;
    const int found = Find(FSearchText, items, selected, titles);
    if (found < 0 && !FSearchText.isEmpty()) {
        FSearchText = old;
        result.Beep = true;
    } else {
        result.Select = found;
    }
    result.Handled = true;
    return result;
}

int TQuickSearch::Find(const QString& text, const QStringList& items, int selected, const std::vector<int>& titles)
{
    const int count = static_cast<int>(items.size());
    if (text.isEmpty() || count == 0)
        return -1;
    if (AllSameCharacter(text)) {
        // The same letter again: the next item beginning with it, wrapping once.
        const QString letter(text[0]);
        for (int k = 0; k < count; ++k) {
            const int i = ((selected + k + 1) % count + count) % count;
            if (!IsTitle(i, titles) && StartsWith(items[i], letter))
                return i;
        }
    }
    for (int i = 0; i < count; ++i)
        if (!IsTitle(i, titles) && StartsWith(items[i], text))
            return i;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return -1;
    for (int i = 0; i < count; ++i) {
        if (IsTitle(i, titles))
            continue;
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return Contains(items[i], w); }))
            return i;
    }
    return -1;
}

int NextSelectableIndex(int start, int direction, int count, const std::vector<int>& titles)
{
    for (int i = start; i >= 0 && i < count; i += direction)
        if (!IsTitle(i, titles))
            return i;
    for (int i = start - direction; i >= 0 && i < count; i -= direction)
        if (!IsTitle(i, titles))
            return i;
    return -1;
}

int DropDownCount(int monitorHeight, int itemHeight) { return itemHeight >= 1 ? monitorHeight / itemHeight : 0; }

int DropDownWidth(const std::vector<int>& itemTextWidths, const TDropDownMetrics& metrics)
{
    int width = 0;
    for (int w : itemTextWidths)
        width = std::max(width, w + 8);
    const int count = static_cast<int>(itemTextWidths.size());
    if (metrics.MonitorHeight - 8 < metrics.ItemHeight * count)
        width += 16;
    width += metrics.ExtraWidth;
    if (metrics.HasTitles)
        width += 12;
    if (width > metrics.MonitorWidth)
        width = metrics.PrimaryScreenWidth - 8;
    return width;
}

} // namespace vitralo

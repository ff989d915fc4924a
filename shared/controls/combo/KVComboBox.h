#pragma once

#include "shared/controls/combo/QuickSearch.h"

#include <QComboBox>

#include <functional>
#include <vector>

namespace vitralo {

class IClock;

// A drop-down list with type-ahead quick search (TQuickSearch), arrow keys
// that change nothing while the list is closed unless Alt is held, a list as
// wide as its widest item and as long as the monitor allows, and optional
// group titles that cannot be selected. The change event is `activated`.
class TKVComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TKVComboBox(QWidget* parent = nullptr, const IClock* clock = nullptr);

    bool QuickSearch = true;
    // Fixed list width; below 1 the width follows the items.
    int DropDownFixedWidth = 0;
    // What sounds when a search finds nothing; the system beep by default.
    std::function<void()> Beep;

    bool QuickSearchActive() const;
    const QString& SearchText() const { return FSearch.SearchText(); }
    int CautaItemDupaTextAfisat(const QString& text) const;

    void SeteazaTitluriGrupe(const std::vector<int>& indexes);
    bool EsteTitluGrupa(int index) const;
    // Width of the list computed at the last drop-down.
    int ItemWidth() const { return FItemWidth; }
    virtual int ExtraDropDownWidth() const { return 0; }
    QStringList DisplayTexts() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was taken by the quick search.
    bool QuickSearchKey(QKeyEvent* event);
    bool PopupVisible() const;
    void OnIndexChanged(int index);
    void AdjustDropDownCount();

    TQuickSearch FSearch;
    std::vector<int> FTitles;
    int FItemWidth = 0;
    bool FFirstDropDown = true;
    int FIndexLaDropDown = -1;
    bool FChangeAfterDropDown = false;
    int FIndexAnterior = -1;
    int FOldLeft = 0, FOldWidth = 0;
    bool FMoved = false;
};

} // namespace vitralo

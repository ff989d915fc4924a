#pragma once

#include <QListWidget>
#include <QStringList>

#include <functional>

namespace vitralo {

enum class TKVListBoxColorsNbr { None, One, Two };

// A list of items with check marks, sized by its widest item.
class TKVCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TKVCheckListBox(QWidget* parent = nullptr);

    // Per-control translation of an item's text; unassigned: the text trimmed.
    std::function<QString(const QString&)> Ext_TraduceLocal;
    TKVListBoxColorsNbr ColorsNbr = TKVListBoxColorsNbr::None;

    void AddItem(const QString& text, bool checked);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);

    QString ItemTextToShow(int index) const;
    // Width the widest item needs: at least 10, + 16 with a scroll bar, + a
    // swatch square per colour.
    int MaxNecessaryCompWidth() const;
    QString SelectedItemText() const;
    QStringList CheckedItemsText() const;
};

} // namespace vitralo

#include "shared/controls/combo/KVCheckListBox.h"

#include <QStyle>

namespace vitralo {
namespace {
// The untranslated text of an item.
constexpr int RawTextRole = Qt::UserRole + 1;
} // namespace

TKVCheckListBox::TKVCheckListBox(QWidget* parent) : QListWidget(parent) { }

void TKVCheckListBox::AddItem(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(this);
    item->setData(RawTextRole, text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setText(ItemTextToShow(row(item)));
}

bool TKVCheckListBox::Checked(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TKVCheckListBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* it = item(index))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QString TKVCheckListBox::ItemTextToShow(int index) const
{
    const QListWidgetItem* it = item(index);
    if (index < 0 || !it)
        return {};
    const QString raw = it->data(RawTextRole).toString().trimmed();
    return Ext_TraduceLocal ? Ext_TraduceLocal(raw) : raw;
}

int TKVCheckListBox::MaxNecessaryCompWidth() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ItemTextToShow(i)) + 8);
    int width = std::max(10, widest);
    if (count() > 0) {
        // The check box in front of every item.
        width += style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
        const int itemHeight = sizeHintForRow(0);
        if (itemHeight * count() > viewport()->height())
            width += 16;
        if (ColorsNbr == TKVListBoxColorsNbr::One)
            width += itemHeight;
        else if (ColorsNbr == TKVListBoxColorsNbr::Two)
            width += 2 * itemHeight;
    }
    return width;
}

QString TKVCheckListBox::SelectedItemText() const
{
    const QListWidgetItem* it = currentItem();
    return it && it->isSelected() ? it->data(RawTextRole).toString() : QString();
}

QStringList TKVCheckListBox::CheckedItemsText() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        if (Checked(i))
            texts << item(i)->data(RawTextRole).toString();
    return texts;
}

} // namespace vitralo

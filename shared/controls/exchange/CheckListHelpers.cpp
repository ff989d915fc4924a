#include "shared/controls/exchange/CheckListHelpers.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

namespace vitralo {

void FillCheckList(QListWidget& list, const std::vector<TChooserItem>& items)
{
    list.clear();
    for (const TChooserItem& item : items) {
        auto* line = new QListWidgetItem(item.Caption, &list);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        line->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void ReadCheckList(const QListWidget& list, std::vector<TChooserItem>& items)
{
    for (int i = 0; i < list.count() && i < static_cast<int>(items.size()); ++i)
        items[static_cast<size_t>(i)].Checked = list.item(i)->checkState() == Qt::Checked;
}

void TickAll(QListWidget& list, bool ticked)
{
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace vitralo

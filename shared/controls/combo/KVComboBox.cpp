#include "shared/controls/combo/KVComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStandardItemModel>

namespace vitralo {

TKVComboBox::TKVComboBox(QWidget* parent, const IClock* clock) : QComboBox(parent), FSearch(clock)
{
    Beep = [] { QApplication::beep(); };
    view()->installEventFilter(this);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) { OnIndexChanged(index); });
    connect(this, &QComboBox::activated, this, [this] { FChangeAfterDropDown = true; });
}

bool TKVComboBox::QuickSearchActive() const { return QuickSearch && !isEditable() && count() > 0; }

QStringList TKVComboBox::DisplayTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

int TKVComboBox::CautaItemDupaTextAfisat(const QString& text) const
{
    return TQuickSearch::Find(text, DisplayTexts(), currentIndex(), FTitles);
}

bool TKVComboBox::EsteTitluGrupa(int index) const
{
    return index >= 0 && std::find(FTitles.begin(), FTitles.end(), index) != FTitles.end();
}

void TKVComboBox::SeteazaTitluriGrupe(const std::vector<int>& indexes)
{
    FTitles = indexes;
    for (int i = 0; i < count(); ++i) {
        QFont font = this->font();
        font.setBold(EsteTitluGrupa(i));
        setItemData(i, font, Qt::FontRole);
    }
    if (EsteTitluGrupa(currentIndex()))
        setCurrentIndex(NextSelectableIndex(currentIndex() + 1, 1, count(), FTitles));
    update();
}

void TKVComboBox::OnIndexChanged(int index)
{
    // A group title is passed over in the direction of the move.
    if (EsteTitluGrupa(index)) {
        const int direction = index < FIndexAnterior ? -1 : 1;
        const int next = NextSelectableIndex(index + direction, direction, count(), FTitles);
        if (next >= 0) {
            setCurrentIndex(next);
            return;
        }
    }
    FIndexAnterior = currentIndex();
}

bool TKVComboBox::PopupVisible() const { return view()->isVisible(); }

bool TKVComboBox::QuickSearchKey(QKeyEvent* event)
{
    const QString text = event->text();
    if (!QuickSearchActive() || text.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const TQuickSearch::TKeyResult result = FSearch.KeyPress(text[0], DisplayTexts(), currentIndex(), FTitles);
    if (result.Repaint && PopupVisible())
        view()->viewport()->update();
    if (!result.Handled)
        return false;
    if (result.Beep && Beep)
        Beep();
    if (result.Select >= 0) {
        setCurrentIndex(result.Select);
        if (PopupVisible())
            view()->setCurrentIndex(model()->index(result.Select, modelColumn(), rootModelIndex()));
        else
            emit activated(result.Select);
    }
    if (PopupVisible())
        view()->viewport()->update();
    return true;
}

void TKVComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    const bool navigation =
        arrow || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
    if (navigation && FSearch.Clear() && PopupVisible())
        view()->viewport()->update();
    if (arrow && !PopupVisible()) {
        // A closed list keeps its selection; Alt+Down or Alt+Up opens it.
        if ((event->modifiers() & Qt::AltModifier) && (key == Qt::Key_Down || key == Qt::Key_Up))
            showPopup();
        event->accept();
        return;
    }
    if (QuickSearchKey(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool TKVComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Home ||
            k == Qt::Key_End) {
            FSearch.Clear();
        } else if (QuickSearchKey(key)) {
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TKVComboBox::AdjustDropDownCount()
{
    const int itemHeight = view()->sizeHintForRow(0);
    const QScreen* monitor = screen();
    if (itemHeight >= 1 && monitor)
        setMaxVisibleItems(std::max(1, DropDownCount(monitor->geometry().height(), itemHeight)));
}

void TKVComboBox::showPopup()
{
    FSearch.Clear();
    FIndexLaDropDown = currentIndex();
    FChangeAfterDropDown = false;
    if (FFirstDropDown) {
        AdjustDropDownCount();
        FFirstDropDown = false;
    }
    const QScreen* monitor = screen();
    const QRect area = monitor ? monitor->geometry() : QRect(0, 0, 1920, 1080);
    int width = DropDownFixedWidth;
    if (width < 1) {
        std::vector<int> widths;
        const QFontMetrics metrics(view()->font());
        for (int i = 0; i < count(); ++i)
            widths.push_back(metrics.horizontalAdvance(itemText(i)));
        const QScreen* primary = QGuiApplication::primaryScreen();
        width = DropDownWidth(widths,
            {area.width(), area.height(), primary ? primary->geometry().width() : area.width(),
                view()->sizeHintForRow(0), ExtraDropDownWidth(), !FTitles.empty()});
    }
    FItemWidth = width;
    FOldLeft = x();
    FOldWidth = this->width();
    FMoved = false;
    // A list passing the monitor's right edge moves the combo left, keeping its right edge.
    const int screenLeft = mapToGlobal(QPoint(0, 0)).x();
    const int excess = screenLeft + width - (area.x() + area.width());
    if (excess > 0 && parentWidget()) {
        setGeometry(x() - excess, y(), this->width() + excess, height());
        FMoved = true;
    }
    view()->setMinimumWidth(std::max(width, this->width()));
    QComboBox::showPopup();
}

void TKVComboBox::hidePopup()
{
    const bool report = !FSearch.SearchText().isEmpty() && !FChangeAfterDropDown && currentIndex() != FIndexLaDropDown;
    FSearch.Clear();
    QComboBox::hidePopup();
    if (FMoved && (x() != FOldLeft || width() != FOldWidth))
        setGeometry(FOldLeft, y(), FOldWidth, height());
    FMoved = false;
    if (report)
        emit activated(currentIndex());
}

} // namespace vitralo

#include "shared/controls/grid/FilterDateEdit.h"

#include "platform/numerics/ProgramFormat.h"
#include "shared/controls/pages/PageControl.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitralo {
namespace {
// The lowest date stands for "empty" and shows as a blank.
const QDate EmptyDate(1900, 1, 1);
} // namespace

TFilterDateEdit::TFilterDateEdit(bool withNow, QWidget* parent) : QDateEdit(parent), FWithNow(withNow)
{
    setMinimumDate(EmptyDate);
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(ProgramFormat().ShortDateFormat);
    setCalendarPopup(true);
    setDate(EmptyDate);
    auto* calendar = new QCalendarWidget(this);
    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const QString& caption, auto action) {
        auto* button = new QPushButton(caption, calendar);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action] {
            action();
            if (QWidget* popup = calendarWidget()->window(); popup != window())
                popup->hide();
        });
    };
    addButton(QStringLiteral("Șterge"), [this] { Clear(); });
    if (withNow)
        addButton(QStringLiteral("Acum"), [this] { SetValue(QDate::currentDate()); });
    addButton(QStringLiteral("Azi"), [this] { SetValue(QDate::currentDate()); });
    if (auto* layout = qobject_cast<QVBoxLayout*>(calendar->layout()))
        layout->addLayout(buttons);
    setCalendarWidget(calendar);
    connect(this, &QDateEdit::dateChanged, this, [this] { emit ValueChanged(); });
}

QVariant TFilterDateEdit::Value() const { return IsEmpty() ? QVariant() : QVariant(date()); }

void TFilterDateEdit::SetValue(const QDate& value) { setDate(value.isValid() ? value : EmptyDate); }

void TFilterDateEdit::Clear() { setDate(EmptyDate); }

void TFilterDateEdit::keyPressEvent(QKeyEvent* event)
{
    // Delete empties the whole date rather than one section.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        Clear();
        return;
    }
    // The date edit takes Ctrl+Tab for its sections; it belongs to the page around.
    if (IsPageKey(*event)) {
        event->ignore();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool TFilterDateEdit::focusNextPrevChild(bool next)
{
    // An empty date has no sections to step through, and the date edit keeps
    // Tab on its blank for ever: the keyboard goes on to the next control.
    if (IsEmpty())
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

} // namespace vitralo

#include "shared/controls/grid/FilterDateEdit.h"

#include "platform/clock/Clock.h"
#include "platform/numerics/ProgramFormat.h"
#include "shared/controls/pages/PageControl.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <utility>

namespace vitralo {
namespace {
// The lowest date stands for "empty" and shows as a blank.
const QDate EmptyDate(1900, 1, 1);

QDate Today() { return CurrentClock().CurrentDateTime().date(); }

// A digit typed, not a shortcut.
bool IsDigitKey(const QKeyEvent& event)
{
    return !event.text().isEmpty() && event.text().front().isDigit() &&
        !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

// A separator of the date's sections typed.
bool IsSeparatorKey(const QKeyEvent& event)
{
    if (event.text().size() != 1 || (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    const QChar c = event.text().front();
    return c.isPrint() && !c.isLetterOrNumber();
}

// The keys that open a drop-down list open the calendar too.
bool IsCalendarKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
        (event.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}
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
        addButton(QStringLiteral("Acum"), [this] { SetValue(Today()); });
    addButton(QStringLiteral("Azi"), [this] { SetValue(Today()); });
    if (auto* layout = qobject_cast<QVBoxLayout*>(calendar->layout()))
        layout->addLayout(buttons);
    setCalendarWidget(calendar);
    calendar->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        FUntold = false;
        emit ValueChanged();
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (std::exchange(FUntold, false))
            emit ValueChanged();
    });
}

QVariant TFilterDateEdit::Value() const { return IsEmpty() ? QVariant() : QVariant(date()); }

void TFilterDateEdit::SetValue(const QDate& value) { setDate(value.isValid() ? value : EmptyDate); }

void TFilterDateEdit::Clear() { setDate(EmptyDate); }

void TFilterDateEdit::StartWithToday()
{
    setDate(Today());
    setSelectedSection(sectionAt(0));
}

void TFilterDateEdit::OpenCalendar()
{
    // The date edit opens its calendar only for a press on its arrow.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(
        QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

bool TFilterDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // An empty date would open the calendar on January 1900: it opens on
    // today instead, the date staying empty until one is picked.
    if (watched == calendarWidget() && event->type() == QEvent::Show && IsEmpty()) {
        const QSignalBlocker quiet(calendarWidget());
        calendarWidget()->setSelectedDate(Today());
    }
    return QDateEdit::eventFilter(watched, event);
}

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
    if (IsCalendarKey(*event)) {
        OpenCalendar();
        return;
    }
    // A section filled up moves on to the next one by itself: the separator
    // typed after it is the step already taken, not one more.
    if (std::exchange(FMovedOn, false) && IsSeparatorKey(*event))
        return;
    const bool digit = IsDigitKey(*event);
    // The blank has no sections to type into: a digit starts from today's
    // date and takes the first section. Today's date is not told to the
    // filters: the digits that follow replace it.
    if (IsEmpty() && digit) {
        {
            const QSignalBlocker quiet(this);
            StartWithToday();
        }
        FUntold = true;
    }
    const int section = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    FMovedOn = digit && currentSectionIndex() != section;
}

bool TFilterDateEdit::focusNextPrevChild(bool next)
{
    // An empty date has no sections to step through, and the date edit keeps
    // Tab on its blank for ever: the keyboard goes on to the next control.
    if (IsEmpty())
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void TFilterDateEdit::stepBy(int steps)
{
    // Stepping the blank would give a day of 1900: it starts today's date.
    if (IsEmpty()) {
        StartWithToday();
        return;
    }
    QDateEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled TFilterDateEdit::stepEnabled() const
{
    return IsEmpty() ? StepUpEnabled | StepDownEnabled : QDateEdit::stepEnabled();
}

} // namespace vitralo

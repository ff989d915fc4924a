#include "platform/widgets/DateBox.h"

#include "platform/clock/Clock.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/DateTimeText.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/widgets/PageKey.h"

#include <QAction>
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vitralo {

namespace {

QDate Today() { return CurrentClock().CurrentDateTime().date(); }

QString Pattern() { return ProgramFormat().ShortDateFormat; }

// The keys that open a drop-down list open the calendar too.
bool IsCalendarKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
        (event.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

// The part of a typed date that the cursor stands in.
TDatePart PartAt(const QString& text, int cursor)
{
    const std::vector<TTypedDatePart> parts = TypedDateParts(text, Pattern());
    for (const TTypedDatePart& part : parts)
        if (cursor <= part.End)
            return part.Part;
    return parts.empty() ? TDatePart::Day : parts.back().Part;
}

// A small arrow for the button that opens the calendar, drawn at the size
// the box shows it, so that it is not scaled up into a blot.
QIcon DropDownArrow(const QColor& colour)
{
    QPixmap arrow(16, 16);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({QPoint(5, 7), QPoint(11, 7), QPoint(8, 10)}));
    return QIcon(arrow);
}

} // namespace

TDateBox::TDateBox(bool withNow, QWidget* parent) : QLineEdit(parent), FWithNow(withNow)
{
    // Digits and the marks that separate them; a letter is no part of a date
    // unless the short date writes it.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(
            QStringLiteral("[0-9\\p{P}\\p{S} %1]*").arg(QRegularExpression::escape(ShortDateMarks(Pattern())))),
        this));
    setMaxLength(std::max(12, static_cast<int>(Written(QDate(2026, 12, 28)).size())));
    QAction* drop = addAction(DropDownArrow(palette().color(QPalette::Text)), QLineEdit::TrailingPosition);
    connect(drop, &QAction::triggered, this, &TDateBox::OpenCalendar);
    connect(this, &QLineEdit::textEdited, this, [this] { SetMarked(false); });

    FPopup = new QWidget(this, Qt::Popup);
    FCalendar = new QCalendarWidget(FPopup);
    FCalendar->setGridVisible(true);
    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const QString& caption, auto action) {
        auto* button = new QPushButton(caption, FPopup);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    };
    addButton(QStringLiteral("Șterge"), [this] {
        FPopup->hide();
        Clear();
        setFocus(Qt::PopupFocusReason);
    });
    if (withNow)
        addButton(QStringLiteral("Acum"), [this] { Pick(Today()); });
    addButton(QStringLiteral("Azi"), [this] { Pick(Today()); });
    auto* layout = new QVBoxLayout(FPopup);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FCalendar);
    layout->addLayout(buttons);
    connect(FCalendar, &QCalendarWidget::activated, this, &TDateBox::Pick);
    connect(FCalendar, &QCalendarWidget::clicked, this, &TDateBox::Pick);
}

TDateBox::~TDateBox() = default;

TTypedDate TDateBox::Typed() const { return ReadTypedDate(text(), Pattern(), Today()); }

QVariant TDateBox::Value() const
{
    const TTypedDate typed = Typed();
    return typed.IsDate() ? QVariant(typed.Date) : QVariant();
}

QString TDateBox::Written(const QDate& date) const { return DateToStr(date); }

void TDateBox::SetValue(const QDate& date)
{
    setText(date.isValid() ? Written(date) : QString());
    SetMarked(false);
    Tell();
}

void TDateBox::Clear() { SetValue(QDate()); }

bool TDateBox::CheckDate(bool emptyAllowed)
{
    const TTypedDate typed = Typed();
    if (typed.IsDate() || (typed.IsEmpty() && emptyAllowed)) {
        SetMarked(false);
        return true;
    }
    SetMarked(true);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void TDateBox::Commit()
{
    const TTypedDate typed = Typed();
    if (typed.IsDate() && text() != Written(typed.Date))
        setText(Written(typed.Date));
    SetMarked(typed.IsNotADate());
    Tell();
}

void TDateBox::Tell()
{
    const QVariant value = Value();
    if (value == FTold)
        return;
    FTold = value;
    emit ValueChanged();
}

void TDateBox::SetMarked(bool marked)
{
    if (marked == FMarked)
        return;
    FMarked = marked;
    if (!marked) {
        setPalette(QPalette());
        return;
    }
    // Dark red on pale red: seen at a glance, and read as a warning. The
    // text selected, as after CheckDate, shows the same red the other way
    // round, so that the selection does not hide the mark.
    const QColor pale(255, 205, 205);
    const QColor dark(160, 0, 0);
    QPalette warning = palette();
    warning.setColor(QPalette::Base, pale);
    warning.setColor(QPalette::Text, dark);
    warning.setColor(QPalette::Highlight, dark);
    warning.setColor(QPalette::HighlightedText, pale);
    setPalette(warning);
}

void TDateBox::StepPart(int steps)
{
    const TTypedDate typed = Typed();
    if (typed.IsNotADate())
        return;
    TDatePart part = TDatePart::Day;
    QDate date = Today();
    if (typed.IsDate()) {
        part = PartAt(text(), cursorPosition());
        date = part == TDatePart::Day  ? typed.Date.addDays(steps)
            : part == TDatePart::Month ? typed.Date.addMonths(steps)
                                       : typed.Date.addYears(steps);
    }
    // No step past the first or the last day a date can be: the box would
    // write a year it reads back as another ("31.12.-0001").
    SetValue(std::clamp(date, FirstDate(), LastDate()));
    // The part stepped stays selected: the next arrow steps it again, a digit types over it.
    for (const TTypedDatePart& written : TypedDateParts(text(), Pattern()))
        if (written.Part == part)
            setSelection(static_cast<int>(written.Start), static_cast<int>(written.End - written.Start));
}

void TDateBox::OpenCalendar()
{
    // An empty box opens the calendar on today, the box staying empty until a day is picked.
    const QDate shown = HoldsDate() ? Date() : Today();
    {
        const QSignalBlocker quiet(FCalendar);
        FCalendar->setSelectedDate(shown);
        FCalendar->setCurrentPage(shown.year(), shown.month());
    }
    FPopup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - FPopup->width())));
        if (at.y() + FPopup->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - FPopup->height());
    }
    FPopup->move(at);
    FPopup->show();
    FCalendar->setFocus(Qt::PopupFocusReason);
}

void TDateBox::Pick(const QDate& date)
{
    FPopup->hide();
    SetValue(date);
    setFocus(Qt::PopupFocusReason);
}

QSize TDateBox::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    const QMargins margins = textMargins();
    constexpr int FrameAndArrow = 30;
    size.setWidth(fontMetrics().horizontalAdvance(Written(QDate(2026, 12, 28))) + margins.left() + margins.right() +
        FrameAndArrow);
    return size;
}

void TDateBox::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and Ctrl+Shift+Tab belong to the pages around the box.
    if (IsPageKey(*event)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        Clear();
        return;
    }
    if (IsCalendarKey(*event)) {
        OpenCalendar();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && modifiers == Qt::NoModifier) {
        StepPart(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Commit();
    QLineEdit::keyPressEvent(event);
}

void TDateBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Reached by keys (Tab, Enter from the box before), a date is typed over
    // whole; a click puts the cursor where it was clicked.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void TDateBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The calendar taking the keyboard is no leaving of the box.
    if (event->reason() != Qt::PopupFocusReason)
        Commit();
}

} // namespace vitralo

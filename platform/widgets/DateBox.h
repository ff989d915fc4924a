#pragma once

#include "platform/numerics/TypedDate.h"

#include <QDate>
#include <QLineEdit>
#include <QVariant>

class QCalendarWidget;

namespace vitralo {

// The program's one date box: a date is typed as a whole, with or without
// separators, in the order of the short date pattern, and the box takes the
// date typed, whatever it held before and whatever month today is. A text
// that is no date stays as typed and is marked, never turned into another
// date. F4 or Alt+Down opens a calendar with "Șterge" (empty), "Azi" (today)
// and, for date-time columns, "Acum" (now, shown as today's date); Up and
// Down step the part under the cursor; Ctrl+Delete empties the box.
class TDateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateBox(bool withNow = false, QWidget* parent = nullptr);
    ~TDateBox() override;

    bool WithNow() const { return FWithNow; }

    // What the text holds now, typed to the last key.
    TTypedDate Typed() const;
    bool IsEmpty() const { return Typed().IsEmpty(); }
    bool HoldsDate() const { return Typed().IsDate(); }
    bool IsNotADate() const { return Typed().IsNotADate(); }
    // The date typed, or an invalid QDate.
    QDate Date() const { return Typed().Date; }
    // The date typed, or an invalid QVariant when the box is empty or holds
    // no date.
    QVariant Value() const;

    // An invalid date empties the box.
    void SetValue(const QDate& date);
    void Clear();

    // True when the box is empty (and `emptyAllowed`) or holds a date;
    // otherwise marks the box, gives it the keyboard and gives false, so
    // that the caller takes nothing from it.
    bool CheckDate(bool emptyAllowed = true);
    // The box shows that its text is no date.
    bool IsMarked() const { return FMarked; }

    QCalendarWidget* calendarWidget() const { return FCalendar; }
    void OpenCalendar();

    QSize sizeHint() const override;

signals:
    // The value changed: a date typed and taken (Enter, leaving the box), a
    // step, a day picked, the box emptied.
    void ValueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Takes the text: a date is written in the short date pattern, a text
    // that is no date is marked; the listeners hear of a new value.
    void Commit();
    void Tell();
    void SetMarked(bool marked);
    void StepPart(int steps);
    void Pick(const QDate& date);
    QString Written(const QDate& date) const;

    bool FWithNow;
    bool FMarked = false;
    // The value the listeners were last told of.
    QVariant FTold;
    QWidget* FPopup = nullptr;
    QCalendarWidget* FCalendar = nullptr;
};

} // namespace vitralo

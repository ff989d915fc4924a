#pragma once

#include <QDate>
#include <QDateEdit>
#include <QVariant>

namespace vitralo {

// A date entry that can be empty, for the filter row: dates only, a calendar
// with the buttons "Șterge" (empty), "Azi" (today) and, for date-time
// columns, "Acum" (now, which shows as today's date).
class TFilterDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TFilterDateEdit(bool withNow, QWidget* parent = nullptr);

    bool WithNow() const { return FWithNow; }
    // The date shown, or an invalid QVariant when empty.
    QVariant Value() const;
    void SetValue(const QDate& date);
    void Clear();
    bool IsEmpty() const { return date() == minimumDate(); }

signals:
    // The value changed (typed, picked, cleared).
    void ValueChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    // Today's date in the editor, its first section selected for typing over.
    void StartWithToday();
    void OpenCalendar();

    bool FWithNow;
    // A date started by typing whose value nobody was told of yet: the
    // digit that started it did not change it.
    bool FUntold = false;
    // The last digit filled its section and moved on to the next.
    bool FMovedOn = false;
};

} // namespace vitralo

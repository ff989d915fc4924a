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
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool FWithNow;
};

} // namespace vitralo

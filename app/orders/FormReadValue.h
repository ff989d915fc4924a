#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vitralo {

// Asks for one number. The box keeps the last text that reads as the value
// type (3: 32-bit integer, 5: floating point in the program's number format):
// an edit that does not read is undone. Other types accept any text and keep
// the initial value 0. The dialog is left only with OK.
class TFormReadValue : public QDialog {
    Q_OBJECT
public:
    explicit TFormReadValue(QWidget* parent = nullptr);

    // Shows the question modally and returns the value typed.
    static QVariant ReadValue(const QString& Text, int ValType, QWidget* parent = nullptr);

    int ValueType() const { return FValueType; }
    void SetValueType(int valueType) { FValueType = valueType; }
    QVariant Value() const { return FValue; }
    QString TextToShow() const { return FTextToShow; }
    void SetTextToShow(const QString& text);

    QLabel* lblText = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* OK = nullptr;

    void reject() override; // Escape and the close box do nothing

private:
    void Edit1Change(const QString& text);

    int FValueType = 0;
    QVariant FValue = 0;
    QString FTextToShow;
    QString FUltimulText = QStringLiteral("0");
};

} // namespace vitralo

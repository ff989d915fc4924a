#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace vitralo {

class TDateBox;

// "Creare Comanda": the name of a new order from a prefix, a number and a
// name, and its delivery date. It proposes the number after the last one
// confirmed, remembered in the product ini when OK is pressed; the caller
// checks the name. OK takes no delivery date that is not a date.
class TFormCreareComanda : public QDialog {
    Q_OBJECT
public:
    TFormCreareComanda(const QString& iniFile, const QDate& azi, QWidget* parent = nullptr);

    QString NumeComplet() const;
    QString CodIntern() const;
    QDate DataLivrare() const;

    QLineEdit* edtNume1 = nullptr; // prefix
    QLineEdit* edtNume2 = nullptr; // number
    QLineEdit* edtNume3 = nullptr; // name
    TDateBox* DateTimePicker1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAbandon = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnOKClick();

    QString FIniFile;
};

} // namespace vitralo

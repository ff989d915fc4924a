#pragma once

#include "app/startup/Autentificare.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vitralo {

// "Vitralo": the login dialog, a user name and a password. It only collects
// the two texts; the login checks them. In the user name, Enter or the down
// arrow moves to the password; in the password, Enter presses OK and the up
// arrow moves back to the user name.
class TFormLogin : public QDialog, public ILoginDialog {
    Q_OBJECT
public:
    explicit TFormLogin(QWidget* parent = nullptr);

    std::optional<TDateLogin> Arata() override;

    QLineEdit* edtUserNameLogin() const { return FUserName; }
    QLineEdit* edtPasswordLogin() const { return FPassword; }
    QPushButton* btnOK() const { return FOK; }
    QPushButton* btnCancel() const { return FCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* FUserName = nullptr;
    QLineEdit* FPassword = nullptr;
    QPushButton* FOK = nullptr;
    QPushButton* FCancel = nullptr;
};

} // namespace vitralo

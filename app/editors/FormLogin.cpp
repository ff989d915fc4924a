#include "app/editors/FormLogin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitralo {

TFormLogin::TFormLogin(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("Vitralo"));

    FUserName = new QLineEdit(this);
    FUserName->setObjectName(QStringLiteral("edtUserNameLogin"));
    FPassword = new QLineEdit(this);
    FPassword->setObjectName(QStringLiteral("edtPasswordLogin"));
    FPassword->setEchoMode(QLineEdit::Password);
    FOK = new QPushButton(QStringLiteral("OK"), this);
    FOK->setObjectName(QStringLiteral("btnOK"));
    FCancel = new QPushButton(QStringLiteral("Abandon"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter is handled by the edits themselves: no button is pressed by default.
    FOK->setAutoDefault(false);
    FCancel->setAutoDefault(false);

    auto* campuri = new QFormLayout;
    campuri->addRow(new QLabel(QStringLiteral("Utilizator"), this), FUserName);
    campuri->addRow(new QLabel(QStringLiteral("Parolă"), this), FPassword);
    auto* butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(FOK);
    butoane->addWidget(FCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campuri);
    layout->addLayout(butoane);

    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    FUserName->installEventFilter(this);
    FPassword->installEventFilter(this);
}

std::optional<TDateLogin> TFormLogin::Arata()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return TDateLogin {FUserName->text(), FPassword->text()};
}

void TFormLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FUserName->setFocus();
}

bool TFormLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == FUserName && (enter || key == Qt::Key_Down)) {
        FPassword->setFocus();
        return true;
    }
    if (watched == FPassword && enter) {
        FOK->click();
        return true;
    }
    if (watched == FPassword && key == Qt::Key_Up) {
        FUserName->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vitralo

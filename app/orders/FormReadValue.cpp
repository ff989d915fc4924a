#include "app/orders/FormReadValue.h"

#include "app/orders/DialogRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitralo {

namespace {
constexpr int Margine = 8;
constexpr int Spatiu = 7;
} // namespace

TFormReadValue::TFormReadValue(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormReadValue"));
    setWindowTitle(QString());
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->resize(80, Edit1->sizeHint().height());
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Edit1, &QLineEdit::textEdited, this, &TFormReadValue::Edit1Change);
    SetTextToShow(QString());
}

QVariant TFormReadValue::ReadValue(const QString& Text, int ValType, QWidget* parent)
{
    TFormReadValue form(parent);
    form.SetValueType(ValType);
    form.SetTextToShow(Text);
    form.exec();
    return form.Value();
}

void TFormReadValue::SetTextToShow(const QString& text)
{
    FTextToShow = text;
    lblText->setText(text);
    lblText->adjustSize();
    lblText->move(Margine, Margine + 3);
    Edit1->move(lblText->geometry().right() + 1 + Spatiu, Margine);
    const int width = 2 * lblText->x() + Edit1->geometry().right() + 1;
    OK->move((width - OK->sizeHint().width()) / 2, Edit1->geometry().bottom() + 1 + Margine);
    OK->resize(OK->sizeHint());
    setFixedSize(width, OK->geometry().bottom() + 1 + Margine);
}

void TFormReadValue::reject() { }

void TFormReadValue::Edit1Change(const QString& text)
{
    const std::optional<QVariant> value = ValoareCitita(text, FValueType);
    if (!value) {
        const int cursor = Edit1->cursorPosition();
        Edit1->setText(FUltimulText);
        Edit1->setCursorPosition(std::min(cursor, static_cast<int>(FUltimulText.size())));
        return;
    }
    FUltimulText = text;
    if (value->isValid())
        FValue = *value;
}

} // namespace vitralo

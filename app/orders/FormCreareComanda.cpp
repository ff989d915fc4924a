#include "app/orders/FormCreareComanda.h"

#include "app/orders/DialogRules.h"
#include "platform/widgets/DateBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitralo {

TFormCreareComanda::TFormCreareComanda(const QString& iniFile, const QDate& azi, QWidget* parent)
    : QDialog(parent), FIniFile(iniFile)
{
    setObjectName(QStringLiteral("FormCreareComanda"));
    setWindowTitle(QStringLiteral("Creare Comanda"));
    edtNume1 = new QLineEdit(this);
    edtNume1->setObjectName(QStringLiteral("edtNume1"));
    edtNume1->setMaxLength(50);
    edtNume2 = new QLineEdit(this);
    edtNume2->setObjectName(QStringLiteral("edtNume2"));
    edtNume3 = new QLineEdit(this);
    edtNume3->setObjectName(QStringLiteral("edtNume3"));
    DateTimePicker1 = new TDateBox(false, this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAbandon = new QPushButton(QStringLiteral("Abandon"), this);
    btnAbandon->setObjectName(QStringLiteral("btnAbandon"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Prefix"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Numar"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Denumire"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Nume:"), this), 1, 0);
    grid->addWidget(edtNume1, 1, 1);
    grid->addWidget(edtNume2, 1, 2);
    grid->addWidget(edtNume3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Data Livrare:"), this), 2, 0);
    grid->addWidget(DateTimePicker1, 2, 1, 1, 2);
    grid->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAbandon);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    const TNumerotareComanda numerotare = CitesteNumerotare(FIniFile, edtNume1->text());
    edtNume1->setText(numerotare.Prefix);
    edtNume2->setText(numerotare.Numar);
    DateTimePicker1->SetValue(azi);
    edtNume1->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TFormCreareComanda::btnOKClick);
    connect(btnAbandon, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(edtNume3, DateTimePicker1);
    edtNume3->setFocus();
}

QString TFormCreareComanda::NumeComplet() const
{
    return vitralo::NumeComplet(edtNume1->text(), edtNume2->text(), edtNume3->text());
}

QString TFormCreareComanda::CodIntern() const { return vitralo::CodIntern(edtNume1->text(), edtNume2->text()); }

QDate TFormCreareComanda::DataLivrare() const { return DateTimePicker1->Date(); }

bool TFormCreareComanda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtNume1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            DateTimePicker1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCreareComanda::btnOKClick()
{
    // The order is stored with the delivery date typed, or not at all.
    if (!DateTimePicker1->CheckDate(false))
        return;
    ScrieNumerotare(FIniFile, {edtNume1->text(), edtNume2->text()});
    accept();
}

} // namespace vitralo

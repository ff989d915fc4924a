#include "app/orders/FormCheckList.h"

#include "app/orders/DialogRules.h"
#include "shared/controls/layout/LayoutPersistence.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitralo {

TFormCheckList::TFormCheckList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCheckList"));
    setWindowTitle(QString());
    setSizeGripEnabled(true);
    setMinimumSize(300, 100);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    Button1 = new QPushButton(QStringLiteral("Dezinsereaza"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Anulare"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter confirms the choice; unticking everything is a click away, never a key's side effect.
    ButtonOK->setDefault(true);
    Button1->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TFormCheckList::DezinsereazaTot);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TFormCheckList::CheckListBox1ClickCheck);
    RefaceSetariFormImplicit(*this);
}

TFormCheckList::~TFormCheckList() { SalveazaSetariFormImplicit(*this); }

void TFormCheckList::AddItem(const QString& text, bool checked)
{
    const bool inBifare = std::exchange(FInBifare, true);
    auto* item = new QListWidgetItem(text, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    FInBifare = inBifare;
}

bool TFormCheckList::Checked(int index) const
{
    const QListWidgetItem* item = CheckListBox1->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TFormCheckList::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* item = CheckListBox1->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int TFormCheckList::Count() const { return CheckListBox1->count(); }

void TFormCheckList::InsereazaTot() { SeteazaToate(true); }

void TFormCheckList::DezinsereazaTot() { SeteazaToate(false); }

void TFormCheckList::SeteazaToate(bool checked)
{
    const bool inBifare = std::exchange(FInBifare, true);
    for (int i = 0; i < Count(); ++i)
        SetChecked(i, checked);
    FInBifare = inBifare;
}

void TFormCheckList::CheckListBox1ClickCheck(QListWidgetItem* item)
{
    if (FInBifare)
        return;
    QStringList items;
    std::vector<bool> ticks;
    for (int i = 0; i < Count(); ++i) {
        items << CheckListBox1->item(i)->text();
        ticks.push_back(Checked(i));
    }
    BifeazaGrupa(items, ticks, CheckListBox1->row(item));
    FInBifare = true;
    for (int i = 0; i < Count(); ++i)
        SetChecked(i, ticks[static_cast<size_t>(i)]);
    FInBifare = false;
}

} // namespace vitralo

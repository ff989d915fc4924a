#include "shared/controls/exchange/FormCreazaListaCampuri.h"

#include "shared/controls/exchange/CheckListHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitralo {

TFormCreazaListaCampuri::TFormCreazaListaCampuri(QWidget* parent) : QDialog(parent)
{
    resize(400, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    List = new QListWidget(this);
    auto* panel = new QWidget(this);
    panel->setFixedHeight(68);
    layout->addWidget(List, 1);
    layout->addWidget(panel);

    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(3, 3, 7, 7);
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(3);
    Toate = new QCheckBox(QStringLiteral("Toate"), panel);
    Update = new QCheckBox(QStringLiteral("Actualizare articole vechi"), panel);
    Add = new QCheckBox(QString::fromUtf8("Adaugă articolele noi"), panel);
    for (QCheckBox* box : {Toate, Update, Add}) {
        box->setFixedWidth(193);
        boxes->addWidget(box);
    }
    row->addLayout(boxes);
    row->addStretch(1);
    OK = new QPushButton(QStringLiteral("OK"), panel);
    row->addWidget(OK, 0, Qt::AlignRight | Qt::AlignBottom);

    connect(Toate, &QCheckBox::clicked, this, [this] { TickAll(*List, Toate->isChecked()); });
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    CentreOnScreen(*this);
}

void TFormCreazaListaCampuri::Load(const TImportColumnsChoice& choice)
{
    FillCheckList(*List, choice.Items);
    Toate->setChecked(choice.All);
    Update->setChecked(choice.Update);
    Add->setChecked(choice.Add);
    Update->setEnabled(choice.OptionsEnabled);
    Add->setEnabled(choice.OptionsEnabled);
}

void TFormCreazaListaCampuri::Store(TImportColumnsChoice& choice) const
{
    ReadCheckList(*List, choice.Items);
    choice.All = Toate->isChecked();
    choice.Update = Update->isChecked();
    choice.Add = Add->isChecked();
}

} // namespace vitralo

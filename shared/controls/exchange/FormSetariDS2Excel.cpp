#include "shared/controls/exchange/FormSetariDS2Excel.h"

#include "shared/controls/exchange/CheckListHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitralo {

TFormSetariDS2Excel::TFormSetariDS2Excel(QWidget* parent) : QDialog(parent)
{
    resize(299, 601);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CL = new QListWidget(this);
    pnl = new QWidget(this);
    layout->addWidget(CL, 1);
    layout->addWidget(pnl);

    auto* panel = new QHBoxLayout(pnl);
    auto* boxes = new QVBoxLayout;
    cbxToate = new QCheckBox(QStringLiteral("Toate"), pnl);
    cbxDBF = new QCheckBox(QStringLiteral("dBase (*.dbf)"), pnl);
    boxes->addWidget(cbxToate);
    boxes->addWidget(cbxDBF);
    panel->addLayout(boxes);
    panel->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), pnl);
    panel->addWidget(btnOK, 0, Qt::AlignRight | Qt::AlignBottom);

    connect(cbxToate, &QCheckBox::clicked, this, [this] { cbxToateClick(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    CentreOnScreen(*this);
}

void TFormSetariDS2Excel::cbxToateClick() { TickAll(*CL, cbxToate->isChecked()); }

void TFormSetariDS2Excel::Load(const TExportColumnsChoice& choice)
{
    FillCheckList(*CL, choice.Items);
    cbxToate->setChecked(choice.All);
    cbxDBF->setChecked(choice.Dbf);
}

void TFormSetariDS2Excel::Store(TExportColumnsChoice& choice) const
{
    ReadCheckList(*CL, choice.Items);
    choice.All = cbxToate->isChecked();
    choice.Dbf = cbxDBF->isChecked();
}

} // namespace vitralo

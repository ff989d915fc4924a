#include "app/editors/FormDespre.h"

#include "app/startup/Autentificare.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitralo {

TFormDespre::TFormDespre(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormDespre"));
    setWindowTitle(QStringLiteral("Vitralo"));

    FTitlu = new QLabel(TitluProgram(), this);
    FTitlu->setObjectName(QStringLiteral("lblTitlu"));
    FTitlu->setAlignment(Qt::AlignCenter);
    QFont mare = FTitlu->font();
    mare.setBold(true);
    mare.setPointSizeF(mare.pointSizeF() * 1.5);
    FTitlu->setFont(mare);

    FOK = new QPushButton(QStringLiteral("OK"), this);
    FOK->setObjectName(QStringLiteral("btnOK"));
    FOK->setDefault(true);
    connect(FOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(FOK);
    butoane->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->setSpacing(20);
    layout->addWidget(FTitlu);
    layout->addLayout(butoane);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ArataDespre(QWidget* parent)
{
    TFormDespre despre(parent);
    despre.exec();
}

} // namespace vitralo

#include "app/settings/SettingsWidgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace vitralo {

QLineEdit* Edit(const char* name, QWidget* parent) { return Numit(new QLineEdit(parent), name); }

QCheckBox* Bifa(const char* name, const QString& caption, QWidget* parent)
{
    return Numit(new QCheckBox(caption, parent), name);
}

QSpinBox* Spin(const char* name, int minimum, int maximum, QWidget* parent)
{
    auto* spin = Numit(new QSpinBox(parent), name);
    spin->setRange(minimum, maximum);
    return spin;
}

QHBoxLayout* ButoaneOKAnuleaza(QDialog& dialog, QPushButton*& ok, QPushButton*& anuleaza)
{
    ok = Numit(new QPushButton(QStringLiteral("OK"), &dialog), "Button1");
    anuleaza = Numit(new QPushButton(QStringLiteral("Anuleaza"), &dialog), "Button4");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(anuleaza, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(ok);
    butoane->addWidget(anuleaza);
    return butoane;
}

} // namespace vitralo

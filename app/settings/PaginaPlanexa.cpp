#include "app/settings/PaginaPlanexa.h"

#include "app/settings/CaiPlanexa.h"
#include "app/settings/SetariModel.h"
#include "app/settings/SettingsWidgets.h"
#include "platform/ui/UserPrompt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitralo {

TPaginaPlanexa::TPaginaPlanexa(IUserPrompt& prompt, QWidget* parent) : QWidget(parent), FPrompt(prompt)
{
    setObjectName(QStringLiteral("tsPlanexa"));
    memoCaleImport = Numit(new QPlainTextEdit(this), "memoCaleImport");
    memoCaleImport->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab is never part of a folder's name: Tab moves on to the buttons.
    memoCaleImport->setTabChangesFocus(true);
    btnCautaPlanexa = Numit(new QPushButton(QStringLiteral("Cauta automat Planexa"), this), "btnCautaPlanexa");
    Button2 = Numit(new QPushButton(QStringLiteral("Adauga cale"), this), "Button2");
    cbxPreluareDoarGeamExistentInStoc = Bifa("cbxPreluareDoarGeamExistentInStoc",
        QStringLiteral("Se vor prelua doar geamurile definite in stocul de optimizare"), this);
    cbxExcludeComenziFaraGeam =
        Bifa("cbxExcludeComenziFaraGeam", QStringLiteral("Nu se vor prelua comenzile fara geamuri"), this);

    auto* butoane = new QHBoxLayout;
    butoane->addWidget(btnCautaPlanexa);
    butoane->addWidget(Button2);
    butoane->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Cale import din Planexa:"), this));
    layout->addWidget(memoCaleImport);
    layout->addLayout(butoane);
    layout->addWidget(cbxPreluareDoarGeamExistentInStoc);
    layout->addWidget(cbxExcludeComenziFaraGeam);

    connect(
        btnCautaPlanexa, &QPushButton::clicked, this, [this] { CautaPlanexa(QCoreApplication::applicationDirPath()); });
    connect(Button2, &QPushButton::clicked, this, &TPaginaPlanexa::AdaugaCale);
}

void TPaginaPlanexa::Incarca(const TSetariModel& setari)
{
    memoCaleImport->setPlainText(setari.CaiImport.join(QLatin1Char('\n')));
    cbxPreluareDoarGeamExistentInStoc->setChecked(setari.PreluareDoarGeamExistentInStoc);
    cbxExcludeComenziFaraGeam->setChecked(setari.ExcludeComenziFaraGeam);
}

void TPaginaPlanexa::Preia(TSetariModel& setari) const
{
    setari.CaiImport = Cai();
    setari.PreluareDoarGeamExistentInStoc = cbxPreluareDoarGeamExistentInStoc->isChecked();
    setari.ExcludeComenziFaraGeam = cbxExcludeComenziFaraGeam->isChecked();
}

QStringList TPaginaPlanexa::Cai() const
{
    const QString text = memoCaleImport->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TPaginaPlanexa::AdaugaFolder(const QString& folder)
{
    QStringList cai = Cai();
    if (AdaugaCaleImport(cai, folder))
        memoCaleImport->setPlainText(cai.join(QLatin1Char('\n')));
}

void TPaginaPlanexa::CautaPlanexa(const QString& programDir) { AdaugaFolder(FolderExportPlanexa(programDir)); }

void TPaginaPlanexa::AdaugaCale()
{
    const auto fisier =
        FPrompt.OpenFileName(QString(), QString(), QStringLiteral("ExportVitralo.sgn|ExportVitralo.sgn"));
    if (fisier)
        AdaugaFolder(FolderDinMarcajPlanexa(*fisier));
}

} // namespace vitralo

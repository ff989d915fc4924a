#include "app/settings/PaginaOptimizare.h"

#include "app/settings/SetariModel.h"
#include "app/settings/SettingsWidgets.h"
#include "platform/ui/UserPrompt.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace vitralo {

namespace {

std::optional<TFontDesen> DialogFont(const TFontDesen& font)
{
    bool ok = false;
    const QFont ales = QFontDialog::getFont(&ok, QFont(font.Name, font.Size));
    if (!ok)
        return std::nullopt;
    return TFontDesen {ales.family(), ales.pointSize()};
}

} // namespace

TPaginaOptimizare::TPaginaOptimizare(TSetariModel& setari, IUserPrompt& prompt, QWidget* parent)
    : QWidget(parent), AlegeFont(DialogFont), FSetari(setari), FPrompt(prompt)
{
    setObjectName(QStringLiteral("tsOptimizare"));
    auto* stanga = new QVBoxLayout;
    stanga->addWidget(Numerotare());
    stanga->addWidget(Afisare());
    stanga->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(stanga, 2);
    layout->addWidget(Export(), 3);
}

QWidget* TPaginaOptimizare::Numerotare()
{
    auto* grup = new QWidget(this);
    edtNrUltimeiOpti = Edit("edtNrUltimeiOpti", grup);
    edtNivelMax = Edit("edtNivelMax", grup);
    cbxSunetSfarsitOpti = Bifa("cbxSunetSfarsitOpti", QStringLiteral("Emite un sunet la sfarsitul optimizarii"), grup);
    edtFiserSunetSfarsitOpti = Edit("edtFiserSunetSfarsitOpti", grup);
    SpeedButton1 = Numit(new QToolButton(grup), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    connect(SpeedButton1, &QToolButton::clicked, this, &TPaginaOptimizare::AlegeSunet);

    auto* sunet = new QHBoxLayout;
    sunet->addWidget(edtFiserSunetSfarsitOpti);
    sunet->addWidget(SpeedButton1);
    auto* form = new QFormLayout(grup);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Ultimul numar de optimizare:"), edtNrUltimeiOpti);
    form->addRow(QStringLiteral("Nivel (adancime) maxim:"), edtNivelMax);
    form->addRow(cbxSunetSfarsitOpti);
    form->addRow(QStringLiteral("Fisier sunet:"), sunet);
    return grup;
}

QWidget* TPaginaOptimizare::Afisare()
{
    auto* grup = new QGroupBox(QStringLiteral("Afisarea Optimizarii"), this);
    btnFontDim = Numit(new QPushButton(QStringLiteral("Font Dimensiuni"), grup), "btnFontDim");
    btnFontDesc = Numit(new QPushButton(QStringLiteral("Font Descriere Geam"), grup), "btnFontDesc");
    cbxFontDimRotit90 = Bifa("cbxFontDimRotit90", QStringLiteral("Font dimensiuni rotit la 90°"), grup);
    connect(btnFontDim, &QPushButton::clicked, this, [this] {
        if (const auto font = AlegeFont(FSetari.FontDim()))
            FSetari.SalveazaFontDim(*font);
    });
    connect(btnFontDesc, &QPushButton::clicked, this, [this] {
        if (const auto font = AlegeFont(FSetari.FontDesc()))
            FSetari.SalveazaFontDesc(*font);
    });
    auto* butoane = new QHBoxLayout;
    butoane->addWidget(btnFontDim);
    butoane->addWidget(btnFontDesc);
    auto* layout = new QVBoxLayout(grup);
    layout->addLayout(butoane);
    layout->addWidget(cbxFontDimRotit90);
    return grup;
}

QWidget* TPaginaOptimizare::Export()
{
    auto* grup = new QGroupBox(QStringLiteral("Export catre masina de debitat"), this);
    cbxExportaOpti = Bifa("cbxExportaOpti", QStringLiteral("Exporta optimizarea catre masina"), grup);
    clbxFormatDebitareCNC = Numit(new QListWidget(grup), "clbxFormatDebitareCNC");
    for (const QString& format : TSetariModel::FormateCNCSortate()) {
        auto* item = new QListWidgetItem(format, clbxFormatDebitareCNC);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    SalveazaAutomatPeDisketaComUtil =
        Bifa("SalveazaAutomatPeDisketaComUtil", QStringLiteral("Salveaza automat si in:"), grup);
    edtAdresaSalvareComUtil = Edit("edtAdresaSalvareComUtil", grup);
    sedtNrProgramBavelloni = Spin("sedtNrProgramBavelloni", 1, 9999, grup);

    auto* gauri =
        new QGroupBox(QStringLiteral("Găuri pe cele patru colțuri ale fiecarei piese (doar pentru DXF)"), grup);
    sedtDistGaura = Spin("sedtDistGaura", 0, 9999, gauri);
    sedtDiametruGaura = Spin("sedtDiametruGaura", 0, 9999, gauri);
    sedtDistGaura->setSuffix(QStringLiteral(" mm"));
    sedtDiametruGaura->setSuffix(QStringLiteral(" mm"));
    auto* formGauri = new QFormLayout(gauri);
    formGauri->addRow(QStringLiteral("Distanța față de margine"), sedtDistGaura);
    formGauri->addRow(QStringLiteral("Diametru"), sedtDiametruGaura);

    auto* copie = new QHBoxLayout;
    copie->addWidget(SalveazaAutomatPeDisketaComUtil);
    copie->addWidget(edtAdresaSalvareComUtil, 1);
    auto* bavelloni = new QHBoxLayout;
    bavelloni->addWidget(new QLabel(QStringLiteral("Urmatorul numar de program (Bavelloni CUT):"), grup));
    bavelloni->addWidget(sedtNrProgramBavelloni);
    bavelloni->addStretch();

    auto* layout = new QVBoxLayout(grup);
    layout->addWidget(cbxExportaOpti);
    layout->addWidget(new QLabel(QStringLiteral("Format"), grup));
    layout->addWidget(clbxFormatDebitareCNC, 1);
    layout->addLayout(copie);
    layout->addLayout(bavelloni);
    layout->addWidget(gauri);
    for (const char* nota :
        {"* pentru Bottero nivelul de adancime maxim poate fi 6", "* pentru ELCO nivelul de adancime maxim poate fi 5",
            "* pentru Turomas nivelul de adancime maxim poate fi 10"})
        layout->addWidget(new QLabel(QString::fromUtf8(nota), grup));
    return grup;
}

void TPaginaOptimizare::AlegeSunet()
{
    const QString actual = edtFiserSunetSfarsitOpti->text();
    const auto fisier =
        FPrompt.OpenFileName(QString(), actual.isEmpty() ? QString() : QFileInfo(actual).absolutePath(), QString());
    if (fisier)
        edtFiserSunetSfarsitOpti->setText(*fisier);
}

void TPaginaOptimizare::Incarca(const TSetariModel& setari)
{
    edtNrUltimeiOpti->setText(setari.NrUltimeiOptiText);
    edtNivelMax->setText(setari.NivelMaxText);
    cbxSunetSfarsitOpti->setChecked(setari.SunetSfarsitOpti);
    edtFiserSunetSfarsitOpti->setText(setari.FisierSunetSfarsitOpti);
    cbxFontDimRotit90->setChecked(setari.FontDimRotit90);
    cbxExportaOpti->setChecked(setari.ExportaOpti);
    for (int i = 0; i < clbxFormatDebitareCNC->count(); ++i) {
        QListWidgetItem* item = clbxFormatDebitareCNC->item(i);
        item->setCheckState(setari.FormateCNCBifate().contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    SalveazaAutomatPeDisketaComUtil->setChecked(setari.SalveazaAutomatInCopie);
    edtAdresaSalvareComUtil->setText(setari.AdresaSalvareComUtil);
    sedtNrProgramBavelloni->setValue(setari.NrProgramBavelloni);
    sedtDistGaura->setValue(setari.DistGaura);
    sedtDiametruGaura->setValue(setari.DiametruGaura);
}

void TPaginaOptimizare::Preia(TSetariModel& setari) const
{
    setari.NrUltimeiOptiText = edtNrUltimeiOpti->text();
    setari.NivelMaxText = edtNivelMax->text();
    setari.SunetSfarsitOpti = cbxSunetSfarsitOpti->isChecked();
    setari.FisierSunetSfarsitOpti = edtFiserSunetSfarsitOpti->text();
    setari.FontDimRotit90 = cbxFontDimRotit90->isChecked();
    setari.ExportaOpti = cbxExportaOpti->isChecked();
    for (int i = 0; i < clbxFormatDebitareCNC->count(); ++i) {
        const QListWidgetItem* item = clbxFormatDebitareCNC->item(i);
        setari.BifeazaFormat(item->text(), item->checkState() == Qt::Checked);
    }
    setari.SalveazaAutomatInCopie = SalveazaAutomatPeDisketaComUtil->isChecked();
    setari.AdresaSalvareComUtil = edtAdresaSalvareComUtil->text();
    setari.NrProgramBavelloni = sedtNrProgramBavelloni->value();
    setari.DistGaura = sedtDistGaura->value();
    setari.DiametruGaura = sedtDiametruGaura->value();
}

} // namespace vitralo

#include "app/settings/PaginaExportConsum.h"

#include "app/settings/SetariModel.h"
#include "app/settings/SettingsWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vitralo {

namespace {

// The rows of the "Campuri" group: label, key of the name, key of the size.
struct TRandCamp {
    const char* Eticheta;
    const char* Nume;
    const char* Marime; // nullptr: no size
};

constexpr TRandCamp Randuri[] = {
    {"Pozitie", "edtExportPositionName", "edtExportPositionSize"},
    {"Denumire", "edtExportNameName", "edtExportNameSize"},
    {"Cod", "edtExportCodeName", "edtExportCodeSize"},
    {"Cantitate", "edtExportQtyName", nullptr},
    {"UM", "edtExportMUName", "edtExportMUSize"},
    {"Cod intern comanda", "edtExportCodInt", "edtExportCodIntSize"},
    {"Cod pozitie", "edtExportCodP", "edtExportCodPSize"},
    {"Descriere pozitie", "edtExportDescP", "edtExportDescPSize"},
    {"Cantitate pozitie", "edtExportCantP", nullptr},
    {"Denumire termopan", "edtExportDenT", "edtExportDenTSize"},
    {"Suprafata pozitie", "edtExportSup", nullptr},
    {"Suprafata totala pozitie", "edtExportSupTotal", nullptr},
};

} // namespace

TPaginaExportConsum::TPaginaExportConsum(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsExportConsum"));
    edtExportPath = Edit("edtExportPath", this);
    cbxFormatExport = Numit(new QComboBox(this), "cbxFormatExport");
    cbxFormatExport->addItems({QStringLiteral("FoxPro"), QStringLiteral("dBase III")});
    cbxFormatExport->setCurrentIndex(0);

    auto* campuri = new QGroupBox(QStringLiteral("Campuri"), this);
    auto* grila = new QGridLayout(campuri);
    int rand = 0;
    for (const TRandCamp& camp : Randuri) {
        grila->addWidget(new QLabel(QString::fromLatin1(camp.Eticheta), campuri), rand, 0);
        grila->addWidget(Edit(camp.Nume, campuri), rand, 1);
        if (camp.Marime) {
            QLineEdit* marime = Edit(camp.Marime, campuri);
            marime->setMaximumWidth(60);
            grila->addWidget(marime, rand, 2);
        }
        ++rand;
    }
    grila->setColumnStretch(1, 1);

    for (const TFormatExportConsum::TCamp& camp : TFormatExportConsum::Campuri())
        FCampuri.push_back(findChild<QLineEdit*>(QString::fromLatin1(camp.Cheie)));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Locatia pentru export"), edtExportPath);
    form->addRow(QStringLiteral("Format"), cbxFormatExport);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(campuri);
    layout->addStretch();
}

void TPaginaExportConsum::Incarca(const TSetariModel& setari)
{
    const auto& campuri = TFormatExportConsum::Campuri();
    for (size_t i = 0; i < campuri.size(); ++i)
        FCampuri[i]->setText(setari.ExportConsum.*campuri[i].Valoare);
}

void TPaginaExportConsum::Preia(TSetariModel& setari) const
{
    const auto& campuri = TFormatExportConsum::Campuri();
    for (size_t i = 0; i < campuri.size(); ++i)
        setari.ExportConsum.*campuri[i].Valoare = FCampuri[i]->text();
}

} // namespace vitralo

#include "app/optimisation/FormSetariOptiGeam.h"

#include "app/settings/SettingsWidgets.h"
#include "platform/ui/UserPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace vitralo {

namespace {

QLineEdit* EditMm(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = Numit(new QLineEdit(text, parent), name);
    edit->setMaximumWidth(80);
    return edit;
}

QWidget* CuMm(QWidget* edit, QWidget* parent)
{
    auto* rand = new QWidget(parent);
    auto* layout = new QHBoxLayout(rand);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(new QLabel(QStringLiteral("mm"), rand));
    layout->addStretch();
    return rand;
}

} // namespace

TFormSetariOptiGeam::TFormSetariOptiGeam(IUserPrompt& prompt, QWidget* parent) : QDialog(parent), FPrompt(prompt)
{
    setObjectName(QStringLiteral("FormSetariOptiGeam"));
    setWindowTitle(QStringLiteral("Setari Optimizare Geam"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    const TSetariGeamNou implicit;
    CodGeam = Numit(new QLabel(this), "CodGeam");
    DenumireGeam = Numit(new QLabel(this), "DenumireGeam");
    edtAruncaXsauY = EditMm("edtAruncaXsauY", implicit.AruncaXsauY, this);
    edtAruncaXsiY = EditMm("edtAruncaXsiY", implicit.AruncaXsiY, this);
    tbrRefolosireResturi = Numit(new QSlider(Qt::Horizontal, this), "tbrRefolosireResturi");
    tbrRefolosireResturi->setRange(0, 10);
    tbrRefolosireResturi->setValue(implicit.RefolosireResturi);
    tbrRefolosireResturi->setTickPosition(QSlider::TicksBelow);
    tbrRefolosireResturi->setPageStep(1);
    LatMinTaiere = EditMm("LatMinTaiere", implicit.LatMinTaiere, this);
    GrosimeDisc = EditMm("GrosimeDisc", implicit.GrosimeDisc, this);
    cbxRotire = Numit(new QCheckBox(QStringLiteral("Rotire"), this), "cbxRotire");
    cbxRotire->setChecked(implicit.Rotire);
    cbxSlefuireLowE = Numit(new QCheckBox(QStringLiteral("Slefuire LowE"), this), "cbxSlefuireLowE");
    cbxSlefuireLowE->setChecked(implicit.SlefuireLowE);

    auto* slider = new QWidget(this);
    auto* sliderLayout = new QGridLayout(slider);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    sliderLayout->addWidget(tbrRefolosireResturi, 0, 0, 1, 2);
    sliderLayout->addWidget(new QLabel(QStringLiteral("nici unul"), slider), 1, 0, Qt::AlignLeft);
    sliderLayout->addWidget(new QLabel(QStringLiteral("cat mai multe"), slider), 1, 1, Qt::AlignRight);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cod:"), CodGeam);
    form->addRow(QStringLiteral("Denumire:"), DenumireGeam);
    form->addRow(QStringLiteral("Pune la pierdere resturile cu X sau Y mai mici ca:"), CuMm(edtAruncaXsauY, this));
    form->addRow(QStringLiteral("Pune la pierdere resturile cu X si Y mai mici ca:"), CuMm(edtAruncaXsiY, this));
    form->addRow(QStringLiteral("Resturi refolosite:"), slider);
    form->addRow(
        QStringLiteral("Latime minima pentru taiere (de obicei 2,5 x Grosime geam) :"), CuMm(LatMinTaiere, this));
    form->addRow(QStringLiteral("Grosimea discului de taiere"), CuMm(GrosimeDisc, this));
    form->addRow(QString(), cbxRotire);
    form->addRow(QString(), cbxSlefuireLowE);

    auto* grup = Numit(new QGroupBox(QStringLiteral("Prima taietura la coala"), this), "gboxPrimaTaietura");
    rbtnPrimaIndiferent = Numit(new QRadioButton(QStringLiteral("Indiferent"), grup), "rbtnPrimaIndiferent");
    rbtnPrimaOriz = Numit(new QRadioButton(QStringLiteral("Orizontal"), grup), "rbtnPrimaOriz");
    rbtnPrimaVert = Numit(new QRadioButton(QStringLiteral("Vertical"), grup), "rbtnPrimaVert");
    rbtnPrimaIndiferent->setChecked(true);
    auto* grupLayout = new QHBoxLayout(grup);
    for (QRadioButton* buton : {rbtnPrimaIndiferent, rbtnPrimaOriz, rbtnPrimaVert})
        grupLayout->addWidget(buton);

    auto* ok = Numit(new QPushButton(QStringLiteral("OK"), this), "Button1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grup);
    layout->addLayout(butoane);
    setFixedSize(sizeHint());
}

void TFormSetariOptiGeam::SetGeam(const QString& cod, const QString& denumire)
{
    CodGeam->setText(cod);
    DenumireGeam->setText(denumire);
}

int TFormSetariOptiGeam::DirPrimaTaietura() const
{
    if (rbtnPrimaIndiferent->isChecked())
        return 0;
    if (rbtnPrimaOriz->isChecked())
        return 1;
    if (rbtnPrimaVert->isChecked())
        return 2;
    return 0;
}

TSetariGeamNou TFormSetariOptiGeam::Valori() const
{
    TSetariGeamNou valori;
    valori.RefolosireResturi = tbrRefolosireResturi->value();
    valori.AruncaXsauY = edtAruncaXsauY->text();
    valori.AruncaXsiY = edtAruncaXsiY->text();
    valori.LatMinTaiere = LatMinTaiere->text();
    valori.GrosimeDisc = GrosimeDisc->text();
    valori.Rotire = cbxRotire->isChecked();
    valori.SlefuireLowE = cbxSlefuireLowE->isChecked();
    valori.DirPrimaTaietura = DirPrimaTaietura();
    return valori;
}

void TFormSetariOptiGeam::done(int result)
{
    // The row is appended however the dialog closes: it closes only when it can be.
    const QString eroare = Valori().Eroare();
    if (!eroare.isEmpty()) {
        FPrompt.Ask(eroare, windowTitle(), TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    QDialog::done(result);
}

void TFormSetariOptiGeam::ShowAndAppend(TDataSet& ASetari, const QString& ACod, const QString& ADen)
{
    TFormSetariOptiGeam dialog(UserPrompt(), QApplication::activeWindow());
    dialog.SetGeam(ACod, ADen);
    dialog.exec();
    dialog.Valori().Adauga(ASetari, ACod, ADen);
}

} // namespace vitralo

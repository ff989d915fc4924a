#include "app/executed/TabOptimizariExecutate.h"

#include "app/executed/ComboLuni.h"
#include "app/executed/CursorSuspendat.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/executed/ExecutedOrders.h"
#include "optimisation/results/StoredResults.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/FloatText.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/layout/LayoutPersistence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vitralo {

TTabOptimizariExecutate::TTabOptimizariExecutate(TApplicationContext& context, QWidget* parent)
    : QWidget(parent), FContext(context), FuqOptimizariV(&context.Sql().ucVL, QStringLiteral("uqOptimizariV"))
{
    setObjectName(QStringLiteral("tsOptimizari"));
    auto* layout = new QHBoxLayout(this);
    auto* stanga = new QVBoxLayout;
    auto* bara = new QHBoxLayout;
    bara->addWidget(new QLabel(QStringLiteral("Luna  "), this));
    FLuna = new QComboBox(this);
    FLuna->setObjectName(QStringLiteral("cobxLunaOptimizari"));
    FLuna->setMaxVisibleItems(20);
    FLuna->setMinimumWidth(100);
    bara->addWidget(FLuna);
    FFiltruVizibil = new QToolButton(this);
    FFiltruVizibil->setObjectName(QStringLiteral("ToolButton8"));
    FFiltruVizibil->setText(QStringLiteral(" Filtru vizibil "));
    bara->addWidget(FFiltruVizibil);
    bara->addStretch();
    stanga->addLayout(bara);
    FOptimizari = new TDBGridFilter(this);
    FOptimizari->setObjectName(QStringLiteral("dbgfOptimizari"));
    FOptimizari->SetCDS(&FuqOptimizariV);
    FOptimizari->SetButtonFilterText(QStringLiteral("Filtreaza"));
    FOptimizari->SetArticoleMaxText(QStringLiteral("Max."));
    FOptimizari->SetNrArticoleMax(0);
    FOptimizari->SetInstantFilter(false);
    FOptimizari->SetFilterVisible(false);
    FOptimizari->BindFilterVisibleButton(*FFiltruVizibil);
    stanga->addWidget(FOptimizari, 1);
    layout->addLayout(stanga, 1);

    auto* dreapta = new QVBoxLayout;
    auto* identitate = new QFormLayout;
    FedtCodOpti = new QLineEdit(this);
    FedtCodOpti->setObjectName(QStringLiteral("edtCodOpti"));
    FedtCodOpti->setReadOnly(true);
    FedtDenOpti = new QLineEdit(this);
    FedtDenOpti->setObjectName(QStringLiteral("edtDenOpti"));
    FedtDenOpti->setReadOnly(true);
    identitate->addRow(QStringLiteral("Cod"), FedtCodOpti);
    identitate->addRow(QStringLiteral("Denumire"), FedtDenOpti);
    dreapta->addLayout(identitate);

    auto* intrare = new QGroupBox(QStringLiteral("La Intrare"), this);
    auto* formIntrare = new QFormLayout(intrare);
    FlblNrBare = Valoare(QStringLiteral("lblNrBare"));
    FlblNrCapetiIn = Valoare(QStringLiteral("lblNrCapetiIn"));
    formIntrare->addRow(QStringLiteral("Nr. coli:"), FlblNrBare);
    formIntrare->addRow(QStringLiteral("Nr. resturi:"), FlblNrCapetiIn);
    dreapta->addWidget(intrare);

    auto* iesire = new QGroupBox(QStringLiteral("La Iesire"), this);
    auto* formIesire = new QFormLayout(iesire);
    FlblPierdere = Valoare(QStringLiteral("lblPierdere"));
    FlblCapeti = Valoare(QStringLiteral("lblCapeti"));
    FlblTotal = Valoare(QStringLiteral("lblTotal"));
    FlblNrCapetiOut = Valoare(QStringLiteral("lblNrCapetiOut"));
    formIesire->addRow(QStringLiteral("Pierdere:"), FlblPierdere);
    formIesire->addRow(QStringLiteral("Resturi:"), FlblCapeti);
    formIesire->addRow(QStringLiteral("Total:"), FlblTotal);
    formIesire->addRow(QStringLiteral("Nr. resturi:"), FlblNrCapetiOut);
    dreapta->addWidget(iesire);

    FAfiseazaCoord = new QCheckBox(QStringLiteral("Afiseza Coordonate debitare"), this);
    FAfiseazaCoord->setObjectName(QStringLiteral("cbxAfiseazaCoord"));
    FAfiseazaDim = new QCheckBox(QStringLiteral("Afiseza Dimensiuni debitare"), this);
    FAfiseazaDim->setObjectName(QStringLiteral("cbxAfiseazaDim"));
    FAfiseazaCoord->setChecked(true);
    FAfiseazaDim->setChecked(true);
    dreapta->addWidget(FAfiseazaCoord);
    dreapta->addWidget(FAfiseazaDim);
    FPrevizualizare = new QPushButton(QStringLiteral("Previzualizare"), this);
    FPrevizualizare->setObjectName(QStringLiteral("Button2"));
    FExportaCNC = new QPushButton(QStringLiteral("Exportă CNC"), this);
    FExportaCNC->setObjectName(QStringLiteral("btnComEx_ExportaCNC"));
    FPierdere = new QPushButton(QStringLiteral("Pierdere"), this);
    FPierdere->setObjectName(QStringLiteral("btnPierdereMediePeLuna"));
    FPierdere->setEnabled(false);
    dreapta->addWidget(FPrevizualizare);
    dreapta->addWidget(FExportaCNC);
    dreapta->addWidget(FPierdere);
    dreapta->addStretch();
    layout->addLayout(dreapta);

    connect(FLuna, &QComboBox::currentTextChanged, this, [this] { cobxLunaOptimizariChange(); });
    connect(FPrevizualizare, &QPushButton::clicked, this, &TTabOptimizariExecutate::Button2Click);
    connect(FExportaCNC, &QPushButton::clicked, this, &TTabOptimizariExecutate::btnComEx_ExportaCNCClick);
    connect(FPierdere, &QPushButton::clicked, this, &TTabOptimizariExecutate::btnPierdereMediePeLunaClick);
    FuqOptimizariV.AfterScroll = [this](TDataSet&) { cdsOptimizariVAfterScroll(); };
}

TTabOptimizariExecutate::~TTabOptimizariExecutate()
{
    FuqOptimizariV.AfterScroll = nullptr;
    // The grid is freed with the tab, after the query it shows.
    FOptimizari->SetCDS(nullptr);
}

QLabel* TTabOptimizariExecutate::Valoare(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setMinimumWidth(60);
    return label;
}

void TTabOptimizariExecutate::ReincarcaLuniOptimizari()
{
    if (ReincarcaLuni(*FLuna, FContext.Sql(), QStringLiteral("Optimizari"), QStringLiteral("Data")))
        cobxLunaOptimizariChange();
}

void TTabOptimizariExecutate::cobxLunaOptimizariChange()
{
    if (FuqOptimizariV.Active())
        SalveazaSetariDBGridFilter(*FOptimizari);
    const auto luna = IntervalulLunii(FLuna->currentText());
    if (!luna) {
        FOptimizari->Close();
        FPierdere->setEnabled(false);
        return;
    }
    FOptimizari->Close();
    FuqOptimizariV.SetSQL(QStringLiteral("SELECT * FROM Optimizari WHERE Data>=:D1 AND Data<:D2"));
    FuqOptimizariV.SetParam(QStringLiteral("D1"), luna->first);
    FuqOptimizariV.SetParam(QStringLiteral("D2"), luna->second);
    FOptimizari->SetIndexFieldNames(QStringLiteral("NrOpti"));
    FOptimizari->Open();
    RefaceSetariDBGridFilter(*FOptimizari);
    FPierdere->setText(QStringLiteral("Pierdere medie pe ") + FLuna->currentText());
    FPierdere->setEnabled(true);
}

void TTabOptimizariExecutate::cdsOptimizariVAfterScroll()
{
    TOptiGeamBaza& baza = FContext.OptiGeamBazaCurenta();
    if (!FuqOptimizariV.Active() || FuqOptimizariV.RecordCount() == 0) {
        baza.FreeListaGeamuri();
        return;
    }
    IncarcaOptimizareaDinTabel(baza, FuqOptimizariV);
    if (baza.ListaGeamuri.empty())
        return;
    const TGeamOpti& geam = baza.ListaGeamuri.front();
    const QString format = QStringLiteral("0.00");
    FedtCodOpti->setText(geam.Cod);
    FedtDenOpti->setText(geam.Denumire);
    FlblPierdere->setText(FormatFloat(format, geam.vPierdere));
    FlblCapeti->setText(FormatFloat(format, geam.vCapeti));
    FlblTotal->setText(FormatFloat(format, geam.vPierdere + geam.vCapeti));
    FlblNrCapetiIn->setText(QString::number(geam.vNrCapetiIn));
    FlblNrCapetiOut->setText(QString::number(geam.vNrCapetiOut));
    FlblNrBare->setText(QString::number(geam.vNrColiIn));
}

void TTabOptimizariExecutate::Button2Click()
{
    cdsOptimizariVAfterScroll();
    TOptiGeamBaza& baza = FContext.OptiGeamBazaCurenta();
    if (baza.ListaGeamuri.empty())
        return;
    if (PrevizualizeazaOptimizarea)
        PrevizualizeazaOptimizarea(baza, FAfiseazaCoord->isChecked(), FAfiseazaDim->isChecked());
}

void TTabOptimizariExecutate::btnComEx_ExportaCNCClick()
{
    cdsOptimizariVAfterScroll();
    TOptiGeamBaza& baza = FContext.OptiGeamBazaCurenta();
    // Plans stored without a thickness take it from the filling of their code.
    for (TGeamOpti& geam : baza.ListaGeamuri) {
        if (geam.Grosime != 0)
            continue;
        const QVariant grosime = FContext.Sql().ucVL.ExecScalar(
            QStringLiteral("SELECT Grosime FROM Umpluturi WHERE Cod_Mag = ?"), {geam.Cod});
        if (grosime.isValid() && !grosime.isNull())
            geam.Grosime = grosime.toDouble();
    }
    if (ExportaCNC)
        ExportaCNC(baza);
}

void TTabOptimizariExecutate::btnPierdereMediePeLunaClick()
{
    if (!FuqOptimizariV.Active())
        return;
    std::vector<TTip> tipuri;
    TOptiGeamBaza& baza = FContext.OptiGeamBazaCurenta();
    const TCursorSuspendat suspendat(FuqOptimizariV);
    for (FuqOptimizariV.First(); !FuqOptimizariV.Eof(); FuqOptimizariV.Next()) {
        IncarcaOptimizareaDinTabel(baza, FuqOptimizariV);
        if (!baza.ListaGeamuri.empty())
            AdaugaLaPierdereaLunii(tipuri, baza.ListaGeamuri.front());
    }
    CalculeazaPierdereaMedie(tipuri);
    FContext.Prompt().Ask(MesajPierdereMedie(tipuri), {}, TMsgIcon::Information, TMsgButtons::OK);
}

} // namespace vitralo

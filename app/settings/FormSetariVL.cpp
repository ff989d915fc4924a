#include "app/settings/FormSetariVL.h"

#include "app/settings/ExportaCNC.h"
#include "app/settings/FolderExport.h"
#include "app/settings/FormSetariIntfImpl.h"
#include "app/settings/PaginaConectare.h"
#include "app/settings/PaginaConsum.h"
#include "app/settings/PaginaExportConsum.h"
#include "app/settings/PaginaOptimizare.h"
#include "app/settings/PaginaPlanexa.h"
#include "app/settings/SettingsWidgets.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/dataset/DataSetError.h"
#include "platform/ui/UserPrompt.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/controls/pages/PageControl.h"
#include "shared/data/DataSetUtils.h"
#include "shared/product/CaleSetariIni.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vitralo {

TFormSetariVL* FormSetariVL = nullptr;

TFormSetariVL::TFormSetariVL(
    TDateGeamSQL& sql, TOptiGeamBaza& opti, IUserPrompt& prompt, TCaiSetari cai, QWidget* parent)
    : QDialog(parent), FSql(sql), FOpti(opti), FPrompt(prompt), FSetari(std::move(cai))
{
    setObjectName(QStringLiteral("FormSetariVL"));
    setWindowTitle(QStringLiteral("Setari"));
    setSizeGripEnabled(true);
    CaleSetariIni = FSetari.Cai().SetariIni;

    FPagini = Numit(new TPageControl(this), "PageControl1");
    FPlanexa = new TPaginaPlanexa(prompt, FPagini);
    FOptimizare = new TPaginaOptimizare(FSetari, prompt, FPagini);
    FSetariOptiGeam = Numit(new TDBGridFilter(FPagini), "dbgfSetariOptiGeam");
    FSetariOptiGeam->SetCDS(&FSql.uqSetariOptiGeam);
    FSetariOptiGeam->OpenWithColumnsRebuild = true;
    FExportConsum = new TPaginaExportConsum(FPagini);
    FConsum = new TPaginaConsum(FSql.uqValuta, prompt, FPagini);
    FConectare = new TPaginaConectare(FPagini);
    FPagini->addTab(FPlanexa, QStringLiteral("Legatura cu Planexa"));
    FPagini->addTab(FOptimizare, QStringLiteral("Optimizare"));
    FPagini->addTab(FSetariOptiGeam, QStringLiteral("Setari Optimizare"));
    FPagini->addTab(FExportConsum, QStringLiteral("Export Consum"));
    FPagini->addTab(FConsum, QStringLiteral("Consum"));
    FPagini->addTab(FConectare, QStringLiteral("Conectare la date"));
    // The filter editors follow the titles, which have no place while their page is hidden.
    connect(FPagini, &QTabWidget::currentChanged, this, [this] {
        if (FPagini->currentWidget() == FSetariOptiGeam)
            QTimer::singleShot(0, FSetariOptiGeam, [this] { FSetariOptiGeam->PlaceFilterEditors(); });
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPagini);
    layout->addLayout(ButoaneOKAnuleaza(*this, FButton1, FButton4));
    resize(820, 600);

    if (FSql.ucVL.Connected()) {
        try {
            FConsum->Deschide();
        } catch (const std::exception& eroare) {
            AfiseazaEroare(eroare);
        }
    }
    CitesteSetari();
    FPrevious = std::exchange(FormSetariVL, this);
}

TFormSetariVL::~TFormSetariVL()
{
    if (FormSetariVL == this)
        FormSetariVL = FPrevious;
}

std::shared_ptr<IFormSetari> TFormSetariVL::Interfata()
{
    return std::make_shared<TFormSetariIntfImpl>(FSetari, FOpti, FPrompt);
}

void TFormSetariVL::CitesteSetari()
{
    FSetari.Citeste();
    IncarcaControalele();
}

void TFormSetariVL::SalveazaSetari()
{
    PreiaControalele();
    FSetari.Salveaza();
    IncarcaControalele();
}

void TFormSetariVL::ExportaCNC()
{
    vitralo::ExportaCNC(FSetari, FOpti, FPrompt);
    IncarcaControalele();
}

void TFormSetariVL::IncarcaControalele()
{
    FPlanexa->Incarca(FSetari);
    FOptimizare->Incarca(FSetari);
    FExportConsum->Incarca(FSetari);
    FConectare->Incarca(FSetari.Conexiune);
}

void TFormSetariVL::PreiaControalele()
{
    FPlanexa->Preia(FSetari);
    FOptimizare->Preia(FSetari);
    FExportConsum->Preia(FSetari);
    FConectare->Preia(FSetari.Conexiune);
}

void TFormSetariVL::AfiseazaEroare(const std::exception& eroare)
{
    FPrompt.Ask(ExceptionMessage(eroare), QString(), TMsgIcon::Error, TMsgButtons::OK);
}

bool TFormSetariVL::PosteazaEditarile()
{
    for (TDataSet* date : {static_cast<TDataSet*>(&FSql.uqSetariOptiGeam), static_cast<TDataSet*>(&FSql.uqValuta)}) {
        if (date->State() != dsEdit && date->State() != dsInsert)
            continue;
        try {
            PostWithKeyViolationText(*date);
        } catch (const std::exception& eroare) {
            AfiseazaEroare(eroare);
            return false;
        }
    }
    return true;
}

void TFormSetariVL::done(int result)
{
    if (!PosteazaEditarile())
        return;
    if (result == QDialog::Accepted && !VerificaFolderExport(FExportConsum->edtExportPath->text(), FPrompt)) {
        FPagini->setCurrentWidget(FExportConsum);
        FExportConsum->edtExportPath->setFocus();
        return;
    }
    try {
        if (result == QDialog::Accepted)
            SalveazaSetari();
        else
            CitesteSetari();
    } catch (const std::exception& eroare) {
        AfiseazaEroare(eroare);
        return;
    }
    QDialog::done(result);
}

void TFormSetariVL::showEvent(QShowEvent* event)
{
    try {
        FConsum->Deschide();
        FSetariOptiGeam->EnableEditing();
        FSetariOptiGeam->SetInstantFilter(true);
        FSetariOptiGeam->Open();
    } catch (const std::exception& eroare) {
        AfiseazaEroare(eroare);
    }
    try {
        CitesteSetari();
    } catch (const std::exception& eroare) {
        AfiseazaEroare(eroare);
    }
    QDialog::showEvent(event);
}

void TFormSetariVL::hideEvent(QHideEvent* event)
{
    FSetariOptiGeam->Close();
    FSql.uqSetariOptiGeam.SetFiltered(false);
    FSql.uqSetariOptiGeam.SetFilter(QString());
    QDialog::hideEvent(event);
}

} // namespace vitralo
